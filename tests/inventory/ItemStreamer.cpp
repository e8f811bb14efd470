/*
 * Mirrors world items from the server to one player's client. A set of streamed objects decides
 * which items are sent, and three target messages create, update and destroy the client's copy.
 * Copy and original are separate objects joined only by the net id, which each message carries.
 * Entering has to come first: amount changes and exits do nothing for an item outside the set.
 */
#include "tests/inventory/ItemStreamer.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/Item.hpp"

namespace game::test {
namespace {

// Gives null when the client has no copy with that id, which the handlers below take as nothing to
// do.
engine::GameObject* FindCopy(engine::World& world, std::uint32_t netId) {
    for (auto* identity : world.FindObjectsOfType<MyNetworkIdentity>(true))
        if (identity->netId == netId) return &identity->GetGameObject();
    return nullptr;
}

std::uint32_t NetIdOf(const engine::GameObject& object) {
    const auto* identity = object.GetComponent<engine::NetworkIdentity>();
    return identity ? identity->NetId() : 0;
}

}  // namespace

ItemStreamer::ItemStreamer() {
    RegisterTargetRpc("TargetSpawnNewItem", &ItemStreamer::TargetSpawnNewItem);
    RegisterTargetRpc("TargetChangeItemAmount", &ItemStreamer::TargetChangeItemAmount);
    RegisterTargetRpc("TargetDespawnSomething", &ItemStreamer::TargetDespawnSomething);
}

bool ItemStreamer::Streams(const engine::GameObject& object) const {
    // The cast only builds a key for the lookup; nothing is changed through it.
    return streamed.contains(
        engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&object)));
}

void ItemStreamer::StreamEnter(engine::GameObject& worldItem) {
    // A repeated enter stops here, so the client never gets a second copy.
    if (!streamed.emplace(&worldItem).second) return;
    const Item* item = worldItem.GetComponent<Item>();
    const engine::Vec3 p = worldItem.GetTransform().Position();
    SendTarget(&ItemStreamer::TargetSpawnNewItem, item->assetReferenceName, p.x, p.y, p.z,
               item->amount, item->activeSkinName, NetIdOf(worldItem));
}

void ItemStreamer::StreamExit(engine::GameObject& worldItem) {
    // Nothing erased means the item was not streamed, so no despawn is sent.
    if (streamed.erase(engine::Ref<engine::GameObject>(&worldItem)) == 0) return;
    SendTarget(&ItemStreamer::TargetDespawnSomething, NetIdOf(worldItem));
}

void ItemStreamer::SendAmount(engine::GameObject& worldItem, int newAmount) {
    if (Streams(worldItem))
        SendTarget(&ItemStreamer::TargetChangeItemAmount, NetIdOf(worldItem), newAmount);
}

void ItemStreamer::TargetSpawnNewItem(const std::string& itemAssetName, float Ox, float Oy,
                                      float Oz, std::int32_t _amount,
                                      const std::string& activeSkinName, std::uint32_t curNetId) {
    engine::World& world = GetWorld();
    engine::GameObject* copy = engine::Assets::Of(world).Instantiate(
        itemAssetName, engine::Vec3(Ox, Oy, Oz), engine::Identity());
    if (!copy) return;
    // Without this id, later amount and despawn messages could not find the copy.
    copy->AddComponent<MyNetworkIdentity>().netId = curNetId;
    if (Item* item = copy->GetComponent<Item>()) {
        item->amount = _amount;
        item->activeSkinName = activeSkinName;
    }
}

void ItemStreamer::TargetChangeItemAmount(std::uint32_t targetItemObjectId,
                                          std::int32_t newAmount) {
    engine::GameObject* copy = FindCopy(GetWorld(), targetItemObjectId);
    if (Item* item = copy ? copy->GetComponent<Item>() : nullptr) item->amount = newAmount;
}

void ItemStreamer::TargetDespawnSomething(std::uint32_t targetNetId) {
    if (engine::GameObject* copy = FindCopy(GetWorld(), targetNetId)) GetWorld().Destroy(copy);
}

}  // namespace game::test
