/*
 * Keeps a character's slots in one ordered list and moves item amounts in and out of them. Awake
 * collects the slots and the neighbouring components, and Start then numbers the slots and sets up
 * the screen on a copy that is not the server. Changes to the slots end in InventoryOneUpdate,
 * which pushes them from the server or redraws them elsewhere, and recounts the empty ones on
 * both. Equipment slots share the list and its positions but are passed over by adding, room and
 * empty-slot counting.
 */
#include "game/items/inventory/InventoryManager.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"

namespace game {

void InventoryManager::Awake() {
    world = &GetWorld();
    // The template's order is the wire order of the slots.
    slots.clear();
    for (InventorySlot* slot : GetGameObject().GetComponentsInChildren<InventorySlot>(true))
        slots.emplace_back(slot);
    // The back pointer lets a slot report a changed item through SlotChanged, which is what makes
    // the server recount in Update.
    for (const auto& slot : slots) slot->SetInventory(this);
    inventorySync = GetGameObject().GetComponent<InventorySync>();
    clothAdder = GetGameObject().GetComponent<ClothAdder>();
    // Needs the paths that Configure stored, so the fields must have been read before this
    // component wakes.
    BindScreen();
}

void InventoryManager::Start() {
    if (GetWorld().ServerActive()) return;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (InventorySlot* slot = slots[i].Get()) slot->slotIndex = static_cast<int>(i);
    isOpened = false;
    StartScreen();
    InventoryOneUpdate();
}

void InventoryManager::Update() {
    // The server draws no bars, and its count changes only with a slot's item.
    if (world->ServerActive()) {
        if (slotsChanged) Recount();
        return;
    }
    Recount();
    RedrawDurability();
    UpdateScreen();
}

// Works in two passes over the list. With a maximum of 100, adding 150 to a stack of 80 fills it
// with 20, then puts 100 and 30 into two empty slots and returns 0; with only one empty slot it
// returns 30. Topping up leaves the stack's own condition, skin and ammo as they were, so those
// arguments matter only for newly filled slots.
int InventoryManager::AddItem(const Inventory_Script* item, int amount, int itemHP,
                              const std::string& activeSkinName, int _ammo) {
    if (!engine::RoleGuard::Server(
            GetWorld(), "int InventoryManager::AddItem(Inventory_Script,int,int,string,int)"))
        return 0;
    if (!item || amount <= 0) return 0;
    if (InventorySync* sync = inventorySync.Get()) sync->SendAddItemInfo(item->itemName, amount);

    int rest = amount;
    for (const auto& ref : slots) {
        InventorySlot* slot = ref.Get();
        if (!slot || slot->IsEquipment() || slot->Item() != item) continue;
        if (slot->amount + rest <= item->maximumAmount) {
            slot->amount += rest;
            rest = 0;
            break;
        }
        // A stack already above the maximum takes nothing: at 120 of 100 the clamp keeps the rest
        // from growing by 20, and the next line keeps the stack from being cut down.
        rest -= std::max(0, item->maximumAmount - slot->amount);
        slot->amount = std::max(slot->amount, item->maximumAmount);
    }
    for (const auto& ref : slots) {
        if (rest <= 0) break;
        InventorySlot* slot = ref.Get();
        if (!slot || slot->IsEquipment() || slot->Item()) continue;
        slot->Fill(item, std::min(rest, item->maximumAmount), itemHP, activeSkinName, _ammo);
        // Subtracts what the slot holds after Fill, so the loop goes on until the rest is placed
        // or the list ends.
        rest -= slot->amount;
    }
    InventoryOneUpdate();
    return rest;
}

int InventoryManager::AddItemOrDrop(const Inventory_Script* item, int amount, int itemHP,
                                    const std::string& activeSkinName, int _ammo) {
    const int rest = AddItem(item, amount, itemHP, activeSkinName, _ammo);
    InventorySync* sync = inventorySync.Get();
    if (rest <= 0 || !sync) return 0;
    const engine::Vec3 feet = GetTransform().Position();
    // A drop that could not be made (SpawnItem logged why) is no drop.
    if (!sync->SpawnItem(item->id, rest, itemHP, activeSkinName, _ammo, feet.x, feet.y, feet.z))
        return 0;
    return rest;
}

void InventoryManager::InventoryOneUpdate() {
    const bool server = GetWorld().ServerActive();
    if (server)
        if (InventorySync* sync = inventorySync.Get()) sync->SyncInventory();
    Recount();
    if (!server) Redraw();
}

// The handle's own method does the refresh, so only the path without a handle clears the slot and
// refreshes here.
void InventoryManager::Nullify(InventorySlot& slot) {
    if (MoveAndDropItem* handle = slot.Handle()) {
        handle->NullifySlotData1();
        return;
    }
    slot.Clear();
    InventoryOneUpdate();
}

// Counts by the same rules as AddItem: with a maximum of 100, one empty slot and a stack of 70 of
// the same definition make room for 130.
int InventoryManager::RoomFor(const Inventory_Script& item) const {
    int room = 0;
    for (const auto& ref : slots) {
        const InventorySlot* slot = ref.Get();
        if (!slot || slot->IsEquipment()) continue;
        if (!slot->Item())
            room += item.maximumAmount;
        else if (slot->Item() == &item)
            room += std::max(0, item.maximumAmount - slot->amount);
    }
    return room;
}

// Remote commands pass positions from the wire straight in here, so the range check must come
// before the cast and the access. A slot that no longer exists also answers null, and callers have
// to test for it.
InventorySlot* InventoryManager::SlotAt(int index) const {
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<std::size_t>(index)].Get();
}

int InventoryManager::IndexOf(const InventorySlot* slot) const {
    if (!slot) return -1;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Get() == slot) return static_cast<int>(i);
    return -1;
}

InventorySlot* InventoryManager::FirstEmptyOrdinarySlot() const {
    for (const auto& ref : slots)
        if (InventorySlot* slot = ref.Get(); slot && !slot->IsEquipment() && !slot->Item())
            return slot;
    return nullptr;
}

// Refreshes each ordinary slot's isEmpty along with the total, then drops the flag so that the
// server skips further recounts until a slot reports again.
void InventoryManager::Recount() {
    emptySlots = 0;
    for (const auto& ref : slots) {
        InventorySlot* slot = ref.Get();
        if (!slot || slot->IsEquipment()) continue;
        slot->isEmpty = slot->Item() == nullptr;
        if (slot->isEmpty) ++emptySlots;
    }
    slotsChanged = false;
}

void InventoryManager::RedrawDurability() {
    for (const auto& ref : slots)
        if (InventorySlot* slot = ref.Get()) slot->RedrawDurability();
}

void InventoryManager::Redraw() {
    for (const auto& ref : slots)
        if (InventorySlot* slot = ref.Get()) slot->RedrawTexts();
}

}  // namespace game
