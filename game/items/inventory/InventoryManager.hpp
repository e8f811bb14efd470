#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ClothAdder;
class InventorySlot;
class InventorySync;
struct Inventory_Script;

// A player's inventory: every slot of the character in the template's fixed order, the same on
// the server and on the owner's phone, so that a slot is named on the wire by its position. The
// server's copy is the truth; after every change it pushes every slot to the owner.
class InventoryManager : public engine::Component {
public:
    // Protection texts of the equipment panel, by the kind of the equipment slot.
    enum ProtectionText { HeadText = 0, BodyArmorText = 1, LegArmorText = 2, FeetText = 3 };

    std::vector<engine::Ref<InventorySlot>> slots;
    // Empty ordinary slots: recounted on every refresh, and every frame on a phone; the
    // server recounts in a frame only after a slot's item changed.
    int emptySlots = 0;
    engine::Ref<InventorySlot> currentSlot;
    int currentSlotIndex = -1;
    bool isOpened = false;  // the inventory screen is open (owner's phone)
    // Which container window is open beside the screen; each opener sets its own flag while
    // its window is open. In a grave or loot bag window a tap moves nothing.
    bool inStorageMenu = false;
    bool inCabinetMenu = false;
    bool inGraveMenu = false;
    bool inRepairBench = false;
    bool inFurnace = false;
    bool inLooting = false;
    bool inRecycler = false;
    bool inRT = false;
    engine::Ref<InventorySync> inventorySync;
    engine::Ref<ClothAdder> clothAdder;
    std::array<std::string, 4> ProjectileTexts;

    // Server: places `amount` units into the ordinary slots, topping up stacks of this very
    // definition first and then filling empty slots, and refreshes. Answers the units that did
    // not fit (0 when everything was placed); the owner's notice shows the whole amount.
    int AddItem(const Inventory_Script* item, int amount, int itemHP,
                const std::string& activeSkinName, int _ammo);
    // Server: AddItem, and what did not fit is dropped as a world item at the player's feet.
    // Answers the units dropped: 0 when the world item could not be made.
    int AddItemOrDrop(const Inventory_Script* item, int amount, int itemHP,
                      const std::string& activeSkinName, int _ammo);
    // The inventory screen (owner's phone).
    void OpenInventory();
    void CloseInventory();
    // Refresh after a change: on the server every slot is pushed to the owner; then the empty
    // ordinary slots are recounted; on a phone the slots are redrawn.
    void InventoryOneUpdate();
    // Empties a slot through its drag handle (which refreshes).
    void Nullify(InventorySlot& slot);

    // Units of `item` the ordinary slots can still take.
    int RoomFor(const Inventory_Script& item) const;
    // The slot at a list position; null outside the list.
    InventorySlot* SlotAt(int index) const;
    int IndexOf(const InventorySlot* slot) const;  // -1 when not in the list
    InventorySlot* FirstEmptyOrdinarySlot() const;
    // A slot's item changed (called by the slot).
    void SlotChanged() { slotsChanged = true; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Recount();
    void RedrawDurability();
    void Redraw();

    bool slotsChanged = true;
};

}  // namespace game
