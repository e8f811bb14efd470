/*
 * Keeps the client's copies in two maps by network id: finished copies, and builds in flight with
 * the changes waiting for them. Build and Rebuild open a loading entry; their callbacks close it,
 * place the new object and replay the waiting changes through Apply. An id can be in both maps at
 * once, while a rebuild loads and the old copy still stands. Finished copies are held by reference
 * and can be destroyed elsewhere, so lookups check that the object is still there.
 */
#include "game/connection/StreamedCopies.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/MyNetworkIdentity.hpp"

namespace game {

StreamedCopies& StreamedCopies::Of(engine::World& world) {
    return world.Statics<StreamedCopies>(world);
}

void StreamedCopies::Build(std::uint32_t netId, const std::string& assetKey,
                           const engine::Vec3& position, const engine::Quat& rotation, Change flags,
                           engine::Component& requester) {
    // One id has at most one copy and one build. A repeat is dropped whole, including its pose and
    // flags.
    if (Find(netId) || IsLoading(netId)) {
        world.GetLog().Warning("streamed object " + std::to_string(netId) +
                               " sent twice; the second copy is not built");
        return;
    }
    Loading& entry = loading[netId];
    entry.request = engine::Assets::Of(world).InstantiateAsync(
        assetKey, engine::Ref<engine::Component>(requester),
        [this, netId, assetKey, position, rotation,
         flags = std::move(flags)](engine::GameObject* copy) {
            // The entry must go before the replay below, or Apply would queue each change again
            // instead of running it.
            std::vector<Change> changes = EndLoading(netId);
            if (!copy) {
                world.GetLog().Error("streamed object " + std::to_string(netId) +
                                     " not built: asset '" + assetKey + "' failed to load");
                return;
            }
            Place(netId, *copy, position, rotation);
            if (flags) flags(*copy);
            // Replayed through Apply because a waiting change may itself start a rebuild. With A,
            // a rebuild and B waiting, A runs on this copy, the rebuild opens a new loading entry,
            // and B queues there for the next copy.
            for (Change& change : changes) Apply(netId, std::move(change));
        });
}

void StreamedCopies::Place(std::uint32_t netId, engine::GameObject& copy,
                           const engine::Vec3& position, const engine::Quat& rotation) {
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    copy.AddComponent<MyNetworkIdentity>().netId = netId;
    copies[netId] = &copy;
}

// Needs a loading entry for the id. The changes are moved out first, since erasing the entry
// destroys its list.
std::vector<StreamedCopies::Change> StreamedCopies::EndLoading(std::uint32_t netId) {
    auto found = loading.find(netId);
    std::vector<Change> changes = std::move(found->second.changes);
    loading.erase(found);
    return changes;
}

void StreamedCopies::Rebuild(std::uint32_t netId, const std::string& assetKey, Change built,
                             engine::Component& requester) {
    if (auto pending = loading.find(netId); pending != loading.end()) {
        // One build at a time: this one follows the build in flight.
        engine::Ref<engine::Component> owner(requester);
        // Holds the requester by reference, since it may be gone when the build in flight ends;
        // the rebuild is then skipped.
        pending->second.changes.push_back(
            [this, netId, assetKey, built, owner](engine::GameObject&) {
                if (engine::Component* still = owner.Get()) Rebuild(netId, assetKey, built, *still);
            });
        return;
    }
    // A rebuild replaces an existing copy; it never creates the first one.
    if (!Find(netId)) return;
    loading[netId].request = engine::Assets::Of(world).InstantiateAsync(
        assetKey, engine::Ref<engine::Component>(requester),
        [this, netId, assetKey, built = std::move(built)](engine::GameObject* copy) {
            std::vector<Change> changes = EndLoading(netId);
            // Looked up again because the old copy may have been destroyed during the load.
            engine::GameObject* previous = Find(netId);
            if (!copy) {
                world.GetLog().Error("streamed object " + std::to_string(netId) +
                                     " not rebuilt: asset '" + assetKey + "' failed to load");
            } else if (!previous) {
                world.Destroy(copy);  // the old copy went meanwhile
                return;
            } else {
                // The pose is read now, not at the request, so a move made during the load carries
                // over.
                const engine::Transform& pose = previous->GetTransform();
                Place(netId, *copy, pose.Position(), pose.Rotation());
                if (built) built(*copy);
                // Place has already put the new copy under this id, so destroying the old one
                // leaves no gap for Find.
                world.Destroy(previous);
            }
            // After a failed load these run on the old copy, if it still stands.
            for (Change& change : changes) Apply(netId, std::move(change));
        });
}

// A build in flight takes precedence over a standing copy: during a rebuild the change waits for
// the new copy instead of being lost with the old one.
void StreamedCopies::Apply(std::uint32_t netId, Change change) {
    if (auto found = loading.find(netId); found != loading.end()) {
        found->second.changes.push_back(std::move(change));
        return;
    }
    if (engine::GameObject* copy = Find(netId)) change(*copy);
}

void StreamedCopies::Despawn(std::uint32_t netId) {
    // No return here: during a rebuild the old copy must be removed as well.
    if (auto found = loading.find(netId); found != loading.end()) {
        found->second.request.Cancel();
        loading.erase(found);
    }
    auto copy = copies.find(netId);
    if (copy == copies.end()) return;
    if (engine::GameObject* object = copy->second.Get()) world.Destroy(object);
    copies.erase(copy);
}

void StreamedCopies::Clear() {
    for (auto& [netId, entry] : loading) entry.request.Cancel();
    loading.clear();
    for (auto& [netId, copy] : copies)
        if (engine::GameObject* object = copy.Get()) world.Destroy(object);
    copies.clear();
}

// A copy already marked for destruction counts as absent although its map entry remains, so the
// same id can be built again and Place overwrites the entry.
engine::GameObject* StreamedCopies::Find(std::uint32_t netId) const {
    auto found = copies.find(netId);
    if (found == copies.end()) return nullptr;
    engine::GameObject* object = found->second.Get();
    return object && !object->IsDestroying() ? object : nullptr;
}

// Not the map's size, since entries can outlast their objects. First builds still loading are not
// counted.
std::size_t StreamedCopies::Count() const {
    std::size_t count = 0;
    for (const auto& [netId, copy] : copies)
        if (copy && !copy->IsDestroying()) ++count;
    return count;
}

}  // namespace game
