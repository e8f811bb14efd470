#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetRequest.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace game {

// Client: the copies of streamed world objects, one world's worth, by the server object's
// network id, shown or hidden. A copy is built from its asset key asynchronously; a despawn
// that arrives meanwhile cancels the build, and changes that arrive meanwhile are applied, in
// order, once it is built.
class StreamedCopies {
public:
    using Change = std::function<void(engine::GameObject&)>;

    explicit StreamedCopies(engine::World& world) : world(world) {}
    static StreamedCopies& Of(engine::World& world);

    // Builds a copy of `assetKey` at the pose, tags it with the id (MyNetworkIdentity) and
    // applies `flags`. Nothing is built once `requester` is gone.
    void Build(std::uint32_t netId, const std::string& assetKey, const engine::Vec3& position,
               const engine::Quat& rotation, Change flags, engine::Component& requester);
    // Replaces the copy by one built from `assetKey` in the same pose with the same id;
    // `built` runs on the new copy. A failed build keeps the old copy.
    void Rebuild(std::uint32_t netId, const std::string& assetKey, Change built,
                 engine::Component& requester);
    // Runs `change` on the copy now, or once it is built; nothing when there is none.
    void Apply(std::uint32_t netId, Change change);
    void Despawn(std::uint32_t netId);
    // Destroys every copy and cancels every build (the connection's player object went).
    void Clear();

    // The copy with that id, shown or hidden; null when there is none (yet).
    engine::GameObject* Find(std::uint32_t netId) const;
    bool IsLoading(std::uint32_t netId) const { return loading.contains(netId); }
    std::size_t Count() const;

private:
    struct Loading {
        engine::AssetRequest request;
        std::vector<Change> changes;  // arrived during the load, in order
    };

    void Place(std::uint32_t netId, engine::GameObject& copy, const engine::Vec3& position,
               const engine::Quat& rotation);
    // Ends the build in flight for `netId`; the changes that waited for it.
    std::vector<Change> EndLoading(std::uint32_t netId);

    engine::World& world;
    std::map<std::uint32_t, engine::Ref<engine::GameObject>> copies;
    std::map<std::uint32_t, Loading> loading;
};

}  // namespace game
