/*
 * Runs throws on a server with three phones, and gives tests short ways to stock a slot, select
 * it, spawn targets and compute an arc. Items are put in on the server and reach the phone by the
 * inventory push, while slot selection starts on the phone. Give, Select and Spawn each advance
 * the simulation, so a fuse already lit burns on during those calls.
 */
#include "tests/explosives/ThrowSite.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game::test {

ThrowSite::ThrowSite() {
    engine::MyTransformSync::SetGroundHeight(Server(), [](float, float) { return 0.f; });
    const engine::Vec3 places[] = {{0, 0, 0}, {10, 0, 0}, {-40, 0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        Phone(i).CreateObject("HUDMessage").AddComponent<HUDMessage>();
        nodes.MoveBody(i, places[i]);
        // Keeps a shared owner of the record, so Record needs no living body after this point.
        records.push_back(nodes.ServerBody(i)->GetComponent<ClientInfo>()->playerInfo);
        Record(i).health = 100;
    }
    Run(0.5);
}

std::vector<engine::World*> ThrowSite::Everywhere() {
    return {&Server(), &Phone(A), &Phone(B), &Phone(C)};
}

PlayerInfo& ThrowSite::Record(std::size_t i) {
    return *records.at(i);
}

InventoryManager& ThrowSite::ServerInventory(std::size_t i) {
    return *nodes.ServerBody(i)->GetComponent<InventoryManager>();
}

InventoryManager& ThrowSite::PhoneInventory(std::size_t i) {
    return *nodes.Body(i)->GetComponent<InventoryManager>();
}

// Adds up the matching stacks and skips empty slots: 2 in slot 0 and 3 in slot 8 give 5.
int ThrowSite::Held(const InventoryManager& inventory, const std::string& item) {
    int held = 0;
    for (const auto& slot : inventory.slots)
        if (slot->Item() && slot->Item()->itemName == item) held += slot->amount;
    return held;
}

// The item must have a definition in the server's tables, since its starting durability is read
// from it.
void ThrowSite::Give(int slot, const std::string& item, int amount, std::size_t i) {
    const Inventory_Script* definition = FindItemDefinition(Server(), item);
    ServerInventory(i).SlotAt(slot)->Fill(definition, amount, definition->startDurability, "", -1);
    ServerInventory(i).InventoryOneUpdate();
    Run(0.3);
}

void ThrowSite::Select(int slot, std::size_t i) {
    nodes.Body(i)->GetComponent<QuickslotInventory>()->ClickAndSelectSlot(slot);
    Run(0.3);
}

engine::GameObject& ThrowSite::Spawn(const std::string& key, const engine::Vec3& at) {
    engine::GameObject* object =
        engine::NetworkServer::Of(Server()).Spawn(key, at, engine::Identity(), {.hidden = true});
    // Blocks get 3.5 s to settle, other objects half a second.
    Run(key.starts_with("Block_") ? 3.5 : 0.5);
    return *object;
}

// Adds a straight flight along the unit direction to half the gravity times t squared, so gravity
// is negative to fall and the direction must not be zero. From (0, 1.5, 0) along +x at speed 16
// and gravity -4.91, the third point has t = 0.6 and lies at x = 9.6, y about 0.62.
std::vector<engine::Vec3> ThrowSite::Arc(const engine::Vec3& hand, const engine::Vec3& direction,
                                         float speed, float gravity, std::size_t points) {
    std::vector<engine::Vec3> arc;
    const engine::Vec3 along = glm::normalize(direction);
    for (std::size_t i = 0; i < points; ++i) {
        const float t = 0.3f * static_cast<float>(i);
        arc.push_back(hand + along * speed * t + engine::Vec3(0, 0.5f * gravity * t * t, 0));
    }
    return arc;
}

}  // namespace game::test
