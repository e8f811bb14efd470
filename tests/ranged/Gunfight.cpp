/*
 * Sets up a server with several phones and arms the shooter for the ranged tests. Items are
 * written into the server's inventory, while the selection is made on the shooter's phone, so
 * simulated time has to pass between the two. The constructor therefore stocks the spare
 * ammunition first and leaves the weapon, the wait and the selection to Hold.
 */
#include "tests/ranged/Gunfight.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game::test {

Gunfight::Gunfight(std::size_t players, const std::string& weapon, int ammunition, float spacing)
    : nodes(players, {}, {}, true) {
    for (std::size_t i = 0; i < players; ++i) {
        nodes.Client(i).CreateObject("HUDMessage").AddComponent<HUDMessage>();
        records.push_back(nodes.ServerBody(i)->GetComponent<ClientInfo>()->playerInfo);
        records.back()->health = 100;
        // With a spacing of 10, players 0, 1 and 2 stand at x = 0, 10 and 20.
        nodes.MoveBody(i, engine::Vec3(spacing * static_cast<float>(i), 0, 0));
    }
    const Inventory_Script* item = Item(weapon);
    // Slot 1 stays untouched for an unknown name, an item that takes no ammunition, or a count of
    // zero.
    if (item && item->ammoResource && ammunition > 0)
        ServerInventory().SlotAt(1)->Fill(item->ammoResource, ammunition, -1, "", -1);
    Hold(weapon, item && item->capacity > 0 ? item->capacity : -1);
}

InventoryManager& Gunfight::ServerInventory(std::size_t i) {
    return *nodes.ServerBody(i)->GetComponent<InventoryManager>();
}

const Inventory_Script* Gunfight::Item(const std::string& name) {
    return FindItemDefinition(nodes.Server(), name);
}

int Gunfight::Spare(const std::string& name) {
    int units = 0;
    // Adds up amounts, not slots. Loaded rounds sit in a slot's ammo field and so stay out of the
    // sum, but a held item counts itself: one grenade in slot 0 gives 1.
    for (const auto& ref : ServerInventory().slots)
        if (const InventorySlot* slot = ref.Get();
            slot && slot->Item() && slot->Item()->itemName == name)
            units += slot->amount;
    return units;
}

void Gunfight::Hold(const std::string& name, int ammo) {
    const Inventory_Script* item = Item(name);
    ServerInventory().SlotAt(0)->Fill(item, 1, item ? item->startDurability : -1, "", ammo);
    ServerInventory().InventoryOneUpdate();
    Settle();
    Select(0);
}

void Gunfight::Select(int index) {
    auto& hotBar = *nodes.Body(Shooter)->GetComponent<QuickslotInventory>();
    // Written directly, since ClickAndSelectSlot would put an already selected item away.
    hotBar.currentSlot = hotBar.HotBarSlot(index);
    hotBar.currentSlotIndex = index;
    hotBar.CheckItemInHand();
    Settle(0.5);
}

MobileCharacterController* Gunfight::CopyOn(std::size_t on, std::size_t whose) {
    for (auto* copy : nodes.Client(on).FindObjectsOfType<MobileCharacterController>(true))
        if (copy->NetId() == Id(whose)) return copy;
    // Callers that dereference the result at once rely on the character having reached that phone.
    return nullptr;
}

}  // namespace game::test
