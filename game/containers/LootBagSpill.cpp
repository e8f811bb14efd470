/*
 * Spawns a loot bag from the hub's template and moves the spilled entries into it. An empty list
 * makes no bag, and a missing hub or a failed spawn loses the contents with a warning in the log.
 */
#include "game/containers/LootBagSpill.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/core/DeathHub.hpp"

namespace game {

void LootBagSpill::Awake() {
    // Only the server's containers hold anything to spill.
    StorageSpill::Install(*this, *this);
}

void LootBagSpill::SpillIntoLootBag(const engine::Vec3& position, const engine::Quat& rotation,
                                    std::vector<SlotData> entries) {
    engine::World& world = GetWorld();
    const DeathHub* hub = DeathHub::Of(world);
    if (entries.empty()) return;
    if (!hub) {
        world.GetLog().Warning("Spilled contents lost: no loot bag template in this world");
        return;
    }
    auto& server = engine::NetworkServer::Of(world);
    // Hidden: clients build it from world streaming.
    engine::GameObject* bag =
        server.Spawn(hub->LootTemplate(), position, rotation, {.hidden = true});
    auto* script = bag ? bag->GetComponent<GeneralLootScript>() : nullptr;
    // A bag without GeneralLootScript has nowhere to keep the entries, so it is destroyed again
    // instead of staying in the world.
    if (!script) {
        if (bag) server.Destroy(*bag);
        world.GetLog().Warning("Spilled contents lost: the loot bag template made no bag");
        return;
    }
    script->loot = std::move(entries);
}

}  // namespace game
