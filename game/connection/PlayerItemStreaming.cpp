/*
 * Turns one change to a world object into a call on each listed player of that object's world, and
 * leaves it to the player whether its client hears of it. The door, item, furnace, box and bush
 * relays lean on the streamed-set check inside PlayerManager. The registry holds the players and
 * each player holds its own set. The instance has to be installed before WorldObjectStreaming::Of
 * can return it, which a player's Awake on an active server sees to.
 */
#include "game/connection/PlayerItemStreaming.hpp"

#include "game/connection/NetIdOf.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/connection/WorldObjectRemoval.hpp"
#include "game/core/PlayerRegistry.hpp"

namespace game {

namespace {
template <class Relay>
void OnEveryPlayer(engine::GameObject& object, Relay&& relay) {
    for (PlayerManager* player : PlayerRegistry::GetPlayers(object.GetWorld())) relay(*player);
}
}  // namespace

void PlayerItemStreaming::InstallIn(engine::World& world) {
    // It holds no state: one instance serves every world.
    static PlayerItemStreaming streaming;
    // Each player object that wakes on a server comes here, so a repeat call must change nothing;
    // a streaming installed earlier, of whatever kind, stays.
    if (!WorldObjectStreaming::Of(world)) WorldObjectStreaming::Install(world, &streaming);
}

bool PlayerItemStreaming::IsStreamedBy(engine::ConnectionId connection,
                                       const engine::GameObject& object) const {
    for (PlayerManager* player : PlayerRegistry::GetPlayers(object.GetWorld()))
        if (player->OwnerConnection() == connection && player->Streams(object)) return true;
    return false;
}

void PlayerItemStreaming::SyncDoorState(engine::GameObject& door, bool doorState) {
    OnEveryPlayer(door, [&](PlayerManager& p) { p.CustomSyncDoorState(door, doorState); });
}

void PlayerItemStreaming::SyncItemAmount(engine::GameObject& item, int newAmount) {
    OnEveryPlayer(item, [&](PlayerManager& p) { p.CustomSyncTargetItemAmount(item, newAmount); });
}

void PlayerItemStreaming::ReLoadBlock(engine::GameObject& block, const std::string& newAssetName) {
    OnEveryPlayer(block, [&](PlayerManager& p) {
        if (p.Streams(block)) p.ReLoadBlock(block, newAssetName);
    });
}

void PlayerItemStreaming::UpdateFurnaceState(engine::GameObject& furnace, bool isOn) {
    OnEveryPlayer(furnace, [&](PlayerManager& p) {
        p.CustomUpdateFurnaceState(furnace, NetIdOf(furnace), isOn);
    });
}

void PlayerItemStreaming::OnOffCodeLock(engine::GameObject& target, bool isOn) {
    OnEveryPlayer(target, [&](PlayerManager& p) {
        if (p.Streams(target)) p.SendOnOffCodeLock(target, isOn);
    });
}

void PlayerItemStreaming::StartDestroyingBlock(engine::GameObject& block) {
    // Each player drops the block from its streamed set in this call, so a later trigger exit for
    // the block sends no despawn.
    OnEveryPlayer(block,
                  [&](PlayerManager& p) { p.CallStartDestroyingBlock(block, NetIdOf(block)); });
}

void PlayerItemStreaming::StartBreakingLootBox(engine::GameObject& box) {
    OnEveryPlayer(box, [&](PlayerManager& p) { p.CallStartBreakingLootBox(box, NetIdOf(box)); });
}

void PlayerItemStreaming::ResourceOnCD(engine::GameObject& bush) {
    OnEveryPlayer(bush, [&](PlayerManager& p) { p.ResourceOnCD(bush); });
}

void PlayerItemStreaming::ResourceOffCD(engine::GameObject& bush) {
    OnEveryPlayer(bush, [&](PlayerManager& p) { p.ResourceOffCD(bush); });
}

void PlayerItemStreaming::RemoveWorldObject(engine::GameObject& object) {
    // The namespace is needed: the bare name would find this method and call itself without end.
    game::RemoveWorldObject(object);
}

}  // namespace game
