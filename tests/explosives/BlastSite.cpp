/*
 * Builds the server-side scene for blast cases: two players parked far from the origin, targets
 * with known health, and a charge. Spawn can let simulation time pass before it returns, while
 * Charge lets none pass, so a caller can still set up the returned explosion before its fuse
 * burns. Record, Health and SetHealth then read or write the state a blast changes.
 */
#include "tests/explosives/BlastSite.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/core/ClientInfo.hpp"

namespace game::test {

BlastSite::BlastSite() {
    // Both end about 85 units from the origin and 120 from each other, out of the way of targets
    // placed near the origin.
    cluster.Nodes().MoveBody(A, engine::Vec3(60, 0, 60));
    cluster.Nodes().MoveBody(B, engine::Vec3(-60, 0, 60));
    cluster.Run(0.2);
}

PlayerInfo& BlastSite::Record(std::size_t i) {
    return *cluster.ServerBody(i).GetComponent<ClientInfo>()->playerInfo;
}

engine::GameObject& BlastSite::Spawn(const std::string& key, const engine::Vec3& at, float yaw) {
    if (key.starts_with("Block_")) return *cluster.SpawnBlock(key, at, yaw);
    engine::GameObject* object = engine::NetworkServer::Of(Server()).Spawn(
        key, at, engine::EulerDegrees(0, yaw, 0), {.hidden = true});
    // Bags and graves never lie empty: they would go by themselves.
    const SlotData wood{0, 0, 10, -1, -1, {}};
    if (auto* bag = object->GetComponent<GeneralLootScript>()) bag->loot = {wood};
    if (auto* grave = object->GetComponent<GraveLootScript>()) grave->itemsList = {wood};
    // The contents are already in place when time first runs for a new bag or grave.
    cluster.Run(0.1);
    return *object;
}

Explosion& BlastSite::Charge(const std::string& key, const engine::Vec3& at) {
    engine::GameObject* charge =
        engine::Assets::Of(Server()).Instantiate(key, at, engine::Identity());
    return *charge->GetComponent<Explosion>();
}

// Bags and graves give no value, which callers must tell apart from a health of 0.
std::optional<float> BlastSite::Health(const engine::GameObject& object) {
    if (const auto* block = object.GetComponent<BlockInfo>())
        return static_cast<float>(block->buildingHealth);
    if (const auto* deployable = object.GetComponent<ObjectInfo>())
        return static_cast<float>(deployable->objectHealth);
    return std::nullopt;
}

// The cast drops fractions, so 99.9 is stored as 99; an object of neither kind is left alone.
void BlastSite::SetHealth(engine::GameObject& object, float health) {
    if (auto* block = object.GetComponent<BlockInfo>())
        block->buildingHealth = static_cast<std::int32_t>(health);
    if (auto* deployable = object.GetComponent<ObjectInfo>())
        deployable->objectHealth = static_cast<std::int32_t>(health);
}

}  // namespace game::test
