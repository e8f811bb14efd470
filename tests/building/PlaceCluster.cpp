/*
 * Acts for phones and inspects the server on behalf of the building tests. Hold and RequestBlock
 * send a phone's command through the cluster, while SetSlots and SpawnBlock change the server's
 * world directly. These four run the cluster before they return, so a caller can check the outcome
 * at once; Send on its own lets no time pass. Held, Blocks and Objects then read the server's
 * state, PhoneSees and Notices a phone's.
 */
#include "tests/building/PlaceCluster.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game::test {

PlaceCluster::PlaceCluster(std::size_t clients, bool phoneControls)
    : nodes(clients, {}, {}, phoneControls) {
    engine::MyTransformSync::SetGroundHeight(Server(), [](float, float) { return 0.f; });
    for (std::size_t i = 0; i < clients; ++i) {
        nodes.MoveBody(i, engine::Vec3(0));
        // Notices reads its texts from this object; where no HUD is found it returns an empty
        // list.
        Phone(i).CreateObject("HUDMessage").AddComponent<HUDMessage>();
    }
}

void PlaceCluster::SetSlots(const std::vector<std::pair<std::string, int>>& stacks, std::size_t i) {
    InventoryManager& inventory = Inventory(i);
    for (std::size_t s = 0; s < inventory.slots.size(); ++s) {
        InventorySlot& slot = *inventory.slots[s];
        slot.Clear();
        // The slot is already cleared here, so an empty name leaves a gap: {"", 0} followed by
        // {"Wood", 100} puts the wood in the second slot. Stacks beyond the inventory's size are
        // dropped.
        if (s >= stacks.size() || stacks[s].first.empty()) continue;
        // The name must be one the item tables know, because the definition is read right away for
        // its durability.
        const Inventory_Script* item = FindItemDefinition(Server(), stacks[s].first);
        slot.Fill(item, stacks[s].second, item->startDurability, "", -1);
    }
    inventory.InventoryOneUpdate();
    Run(0.1);
}

int PlaceCluster::Held(const std::string& item, std::size_t i) {
    int held = 0;
    // Sums over all slots, so wood split into 60 and 40 counts as 100. Empty slots have no item,
    // hence the check before the name is read.
    for (const auto& slot : Inventory(i).slots)
        if (slot->Item() && slot->Item()->itemName == item) held += slot->amount;
    return held;
}

void PlaceCluster::Hold(const std::string& model, std::size_t i) {
    // The command carries an index, not a name, so the model is looked up on the server's own copy
    // of the body.
    const int index = ServerBody(i).GetComponent<QuickslotInventory>()->ModelIndex(model);
    Send<ItemInHandSync>("CmdSyncItemInHand", Args(std::int32_t{index}), i);
    Run(0.1);
}

void PlaceCluster::RequestBlock(const std::string& name, const engine::Vec3& at, float yaw,
                                std::size_t i) {
    // Nothing comes back to the caller: whether the block was accepted shows in Blocks, Held or
    // Notices. The yaw is in degrees.
    Send<BuildingSystem>("CmdRequestToPlaceBlock", Args(name, at.x, at.y, at.z, yaw), i);
    Run(0.5);
}

engine::GameObject* PlaceCluster::SpawnBlock(const std::string& key, const engine::Vec3& at,
                                             float yaw, const std::string& owner) {
    engine::GameObject* object = engine::NetworkServer::Of(Server()).Spawn(
        key, at, engine::EulerDegrees(0, yaw, 0), {.hidden = true});
    // The owner is set before any time runs. A failed spawn skips this and is returned as null.
    if (object) object->GetComponent<BlockInfo>()->ownerClientID = owner;
    Run(3.5);
    return object;
}

std::vector<BlockInfo*> PlaceCluster::Blocks() {
    std::vector<BlockInfo*> live;
    // A block can be marked for removal before its object starts to be destroyed, so either sign
    // is enough to leave it out.
    for (BlockInfo* block : Server().FindObjectsOfType<BlockInfo>(false))
        if (!block->willBeDestroyed && !block->GetGameObject().IsDestroying())
            live.push_back(block);
    return live;
}

std::vector<ObjectInfo*> PlaceCluster::Objects() {
    std::vector<ObjectInfo*> live;
    for (ObjectInfo* object : Server().FindObjectsOfType<ObjectInfo>(false))
        if (!object->Removing() && !object->GetGameObject().IsDestroying()) live.push_back(object);
    return live;
}

bool PlaceCluster::PhoneSees(std::uint32_t netId, std::size_t i) {
    // Compared by network id because each phone has its own copy of the object, so server pointers
    // would not match.
    for (const MyNetworkIdentity* identity : Phone(i).FindObjectsOfType<MyNetworkIdentity>(true))
        if (identity->netId == netId) return true;
    return false;
}

std::vector<std::string> PlaceCluster::Notices(std::size_t i) {
    std::vector<std::string> texts;
    if (HUDMessage* hud = HUDMessage::Instance(Phone(i)))
        for (const auto& shown : hud->messages) texts.push_back(shown.message);
    return texts;
}

std::uint32_t PlaceCluster::Id(const engine::GameObject& object) {
    return object.GetComponent<engine::NetworkIdentity>()->NetId();
}

}  // namespace game::test
