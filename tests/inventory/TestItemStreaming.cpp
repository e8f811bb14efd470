#include "tests/inventory/TestItemStreaming.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/Item.hpp"

namespace game::test {
namespace {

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
    return streamed.contains(
        engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&object)));
}

void ItemStreamer::StreamEnter(engine::GameObject& worldItem) {
    if (!streamed.emplace(&worldItem).second) return;
    const Item* item = worldItem.GetComponent<Item>();
    const engine::Vec3 p = worldItem.GetTransform().Position();
    SendTarget(&ItemStreamer::TargetSpawnNewItem, item->assetReferenceName, p.x, p.y, p.z,
               item->amount, item->activeSkinName, NetIdOf(worldItem));
}

void ItemStreamer::StreamExit(engine::GameObject& worldItem) {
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

TestItemStreaming::TestItemStreaming(engine::World& server, float radius)
    : server(server), radius(radius) {
    server.AddSystem(*this);
    WorldObjectStreaming::Install(server, this);
}

TestItemStreaming::~TestItemStreaming() {
    WorldObjectStreaming::Install(server, nullptr);
    server.RemoveSystem(*this);
}

bool TestItemStreaming::IsStreamedBy(engine::ConnectionId connection,
                                     const engine::GameObject& object) const {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>())
        if (streamer->OwnerConnection() == connection && streamer->Streams(object)) return true;
    return false;
}

void TestItemStreaming::SyncItemAmount(engine::GameObject& item, int newAmount) {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>())
        streamer->SendAmount(item, newAmount);
}

void TestItemStreaming::RemoveWorldObject(engine::GameObject& object) {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>())
        streamer->StreamExit(object);
    engine::NetworkServer::Of(server).Destroy(object);
}

void TestItemStreaming::AfterFrame(engine::World&) {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>()) {
        if (streamer->OwnerConnection() == engine::kNoConnection) continue;
        const engine::Vec3 around = streamer->GetTransform().Position();
        for (Item* item : server.FindObjectsOfType<Item>()) {
            engine::GameObject& object = item->GetGameObject();
            if (glm::length(object.GetTransform().Position() - around) <= radius)
                streamer->StreamEnter(object);
            else
                streamer->StreamExit(object);
        }
    }
}

}  // namespace game::test
