/*
 * Sets up the players, inventories, graves, loot bags and placed objects that the container tests
 * act on. State is written straight into server objects; the inventory helpers and Place then
 * advance the cluster so the change can reach the clients. MakeGrave and MakeBag return without
 * advancing, so a test that needs a client's copy goes through CopyOn, which waits for it. Objects
 * are passed around by network id, because the server's object and a client's copy are separate
 * objects that share only that id.
 */
#include "tests/containers/ContainerCluster.hpp"

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/world/GameManager.hpp"

namespace game::test {

// Reset comes first so that the fields not set here hold their defaults. The tests pass item id -1
// with amount 0 for an empty entry.
SlotData Entry(int slotIndex, int itemId, int amount) {
    SlotData entry;
    entry.Reset();
    entry.slotIndex = slotIndex;
    entry.itemId = itemId;
    entry.amount = amount;
    return entry;
}

// Bodies stand one unit apart along x with client 0 at the origin, which is what the tests'
// distances are measured from.
ContainerCluster::ContainerCluster(std::size_t clients) : nodes(clients, {}, {}, true) {
    for (std::size_t i = 0; i < clients; ++i)
        nodes.MoveBody(i, engine::Vec3(static_cast<float>(i), 0, 0));
}

const Inventory_Script* ContainerCluster::Item(const char* name) {
    return FindItemDefinition(nodes.Server(), name);
}

int ContainerCluster::Id(const char* name) {
    // The lookup result is dereferenced unchecked, so the name must be a defined item.
    return Item(name)->id;
}

InventoryManager& ContainerCluster::Inventory(std::size_t client) {
    return *nodes.ServerBody(client)->GetComponent<InventoryManager>();
}

void ContainerCluster::ResetInventory(std::size_t client, const char* filler) {
    InventoryManager& inventory = Inventory(client);
    for (const auto& slot : inventory.slots) {
        slot->Clear();
        // Equipment slots are emptied but get no filler, so a filled inventory still has those
        // empty.
        if (filler && !slot->IsEquipment()) slot->Fill(Item(filler), 1, -1, "", -1);
    }
    inventory.InventoryOneUpdate();
    nodes.Cluster().Advance(0.1);
}

namespace {
// The callback runs right after the spawn and before any advance, so the contents are in place
// before simulated time passes. The template behind the key must carry both Script and a
// NetworkIdentity.
template <class Script, class Fill>
std::uint32_t Make(engine::World& server, const char* key, const engine::Vec3& position,
                   Fill fill) {
    engine::GameObject* object = engine::NetworkServer::Of(server).Spawn(
        key, position, engine::Identity(), {.hidden = true});
    fill(*object->GetComponent<Script>());
    return object->GetComponent<engine::NetworkIdentity>()->NetId();
}
}  // namespace

std::uint32_t ContainerCluster::MakeGrave(const engine::Vec3& position,
                                          std::vector<SlotData> entries) {
    return Make<GraveLootScript>(nodes.Server(), "Grave", position,
                                 [&](GraveLootScript& grave) { grave.itemsList = entries; });
}

std::uint32_t ContainerCluster::MakeBag(const engine::Vec3& position,
                                        std::vector<SlotData> entries) {
    return Make<GeneralLootScript>(nodes.Server(), "LootBag", position,
                                   [&](GeneralLootScript& bag) { bag.loot = entries; });
}

std::uint32_t ContainerCluster::Place(const char* key, const engine::Vec3& position,
                                      std::size_t owner) {
    engine::World& server = nodes.Server();
    engine::GameObject* object = engine::NetworkServer::Of(server).Spawn(
        key, position, engine::Identity(), {.hidden = true});
    const std::string account = nodes.ServerBody(owner)->GetComponent<ClientInfo>()->PlayerId;
    // Not each template has a building area; those without one record their owner in ObjectInfo
    // alone.
    if (auto* area = object->GetComponent<BuildingAreaScript>()) area->ownerAccountID = account;
    auto* record = object->GetComponent<ObjectInfo>();
    record->ownerClientID = account;
    record->attachedBlock = &GameManager::Instance(server)->GetGameObject();
    // Runs after the owner and the block are set, so it works on the finished record.
    record->CheckAttachedBlock();
    nodes.Cluster().Advance(0.1);
    return object->GetComponent<engine::NetworkIdentity>()->NetId();
}

void ContainerCluster::Fill(std::size_t client, int position, const char* item, int units) {
    InventoryManager& inventory = Inventory(client);
    inventory.SlotAt(position)->Fill(Item(item), units, -1, "", -1);
    inventory.InventoryOneUpdate();
    nodes.Cluster().Advance(0.1);
}

engine::GameObject* ContainerCluster::CopyOn(std::size_t client, std::uint32_t netId) {
    engine::GameObject* found = nullptr;
    // Searches the client's world again as the cluster advances, and gives up after 3 on the
    // cluster's clock, leaving the result null.
    nodes.Cluster().AdvanceUntil(
        [&] {
            for (MyNetworkIdentity* copy :
                 nodes.Client(client).FindObjectsOfType<MyNetworkIdentity>(true))
                if (copy->netId == netId) found = &copy->GetGameObject();
            return found != nullptr;
        },
        3);
    return found;
}

bool ContainerCluster::Exists(std::uint32_t netId) {
    return engine::NetworkServer::Of(nodes.Server()).Find(netId) != nullptr;
}

int ContainerCluster::Units(std::size_t client, const char* item) {
    int units = 0;
    // Sums over all slots, so an item split into several stacks counts in full.
    for (const auto& slot : Inventory(client).slots)
        if (slot->Item() == Item(item)) units += slot->amount;
    return units;
}

}  // namespace game::test
