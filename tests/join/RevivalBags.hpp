/*
 * Helpers that give a test player a sleeping bag on the server and read back what the client shows
 * for it. PlaceBag also enters the bag in the account's record, so that record must exist first;
 * NetIdOf then gives the id by which a client command names the bag.
 */
#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {

// A placed sleeping bag of `account` (what placement does).
inline engine::GameObject& PlaceBag(JoinCluster& join, int account, const engine::Vec3& position,
                                    std::int32_t coolDown = 0) {
    engine::GameObject& bag = join.Server().CreateObject("SleepingBag");
    bag.GetTransform().SetPosition(position);
    auto& info = bag.AddComponent<SleepingBagInfo>();
    info.ownerRespawnFuncClientID = Account(account);
    info.targetPlayerOwnerInfoId = join.Hub().IndexOfAccount(Account(account));
    info.coolDownTime = coolDown;
    engine::NetworkServer::Of(join.Server()).Spawn(bag, {.hidden = true});
    join.Record(account)->sleepingBagsHashList.push_back(&bag);
    return bag;
}

inline std::uint32_t NetIdOf(engine::GameObject& object) {
    // Needs an object that carries a NetworkIdentity: the component is used without a check.
    return object.GetComponent<engine::NetworkIdentity>()->NetId();
}

inline DeathPanelScript* LatestPanel(engine::World& client) {
    auto panels = client.FindObjectsOfType<DeathPanelScript>();
    // Of several panels the last one found counts; with none the result is null, so callers check
    // it.
    return panels.empty() ? nullptr : panels.back();
}

}  // namespace game::test
