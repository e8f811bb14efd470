#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/items/inventory/ShotBudget.hpp"

namespace engine {
class Animator;
class GameObject;
class Image;
class World;
}  // namespace engine

namespace game {

class ClothAdder;
class CraftManager;
class InventorySlot;
class ItemInteractionPanel;
class SplittingItemScript;
class InventorySync;
struct Inventory_Script;

// A player's inventory: every slot of the character in the template's fixed order, the same on
// the server and on the owner's phone, so that a slot is named on the wire by its position. The
// server's copy is the truth; after every change it pushes every slot to the owner. Using,
// reloading and the wear of a shot are asked of the server by slot position.
class InventoryManager : public engine::NetworkBehaviour {
public:
    static constexpr int BandageItemId = 32;
    // After the reload's loading moment the weapon stays busy this long.
    static constexpr double ReloadSettle = 0.1;

    InventoryManager();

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
    // While a container window stands beside the screen, where the equipment panel is, that
    // panel hides and the backpack moves this many canvas units right, clear of the window.
    static constexpr float BesideShift = 200;
    engine::Ref<InventorySync> inventorySync;
    engine::Ref<ClothAdder> clothAdder;
    std::array<std::string, 4> ProjectileTexts;
    // The screen (owner's phone): its canvas, the equipment and backpack panels shown while it
    // is open, the item detail panel, the split dialog, and the hot bar's slot images, which
    // take pointer hits only while it is open. The craft menu holds the play controls it hides.
    engine::Ref<engine::GameObject> canvasTr, mainInventoryPanel, inventoryPanel;
    engine::Ref<ItemInteractionPanel> interactionPanel;
    engine::Ref<SplittingItemScript> splittingItemScript;
    std::vector<engine::Ref<engine::Image>> quickSlotsImage;
    engine::Ref<CraftManager> craftManager;
    engine::Ref<engine::Animator> anim;  // the character's animator (phone)
    // Owner's phone: a reload is running; the weapon fires nothing meanwhile.
    bool isReloading = false;
    // Owner's phone: the position of the bandage whose animation runs; -1 = none.
    int bandageSlotIndex = -1;
    // Server: what the paid firearm shots still allow (rays, reports, tracers, effects).
    ShotBudget shotBudget;

    // Server: places `amount` units into the ordinary slots, topping up stacks of this very
    // definition first and then filling empty slots, and refreshes. Answers the units that did
    // not fit (0 when everything was placed); the owner's notice shows the whole amount.
    int AddItem(const Inventory_Script* item, int amount, int itemHP,
                const std::string& activeSkinName, int _ammo);
    // Server: AddItem, and what did not fit is dropped as a world item at the player's feet.
    // Answers the units dropped: 0 when the world item could not be made.
    int AddItemOrDrop(const Inventory_Script* item, int amount, int itemHP,
                      const std::string& activeSkinName, int _ammo);
    // The inventory screen (owner's phone): open, it hides the play controls and switches block
    // placement off; closed, it shows them again.
    void OpenInventory();
    void CloseInventory();
    // Phone: the tapped slot becomes the current one, with its details shown.
    void OpenItemInteractionPanel(InventorySlot& slot);
    // Phone: the split dialog for the current slot.
    void OpenSplittingItemScript();

    // Authored fields, child paths: "canvasTr", "mainInventoryPanel", "inventoryPanel",
    // "interactionPanel", "splittingItemScript", "quickSlotsImage" (the hot bar, whose slots'
    // images are taken), and the buttons "closeButton", "useButton", "dropButton",
    // "reloadButton" and "splitButton".
    void Configure(const engine::FieldReader& fields) override;
    // Owner's phone: the detail panel's use, drop and reload buttons, for `currentSlot`.
    void UseSelectedItem();
    void DropItem();
    void OnReloadButtonClick();
    // Owner's phone: the bandage at `position` starts its animation, whose event uses it.
    void StartBandage(int position);
    // Owner's phone: one firearm shot from the slot.
    void CallDeductionAmmo(InventorySlot* inventorySlot);
    // Animation events, acting on the owner's phone: the reload's loading moment, and the
    // bandage's effect, which the server applies and pays with one bandage.
    void CallReloadGunMethod();
    void ChangeCharacteristics();

    // Remote calls, argument order = wire order; positions are places in `slots`.
    void CmdTryToUseHeal(std::int32_t _slotIndex, std::int32_t _itemId);
    void CmdCallDeductionAmmo(std::int32_t _quickSlotIndex);
    void CmdTryToReloadGun(std::int32_t _quickSlotIndex);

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
    void BindScreen();
    void StartScreen();
    void UpdateScreen();
    void SetHotBarTakesHits(bool takes);
    bool ContainerBeside() const;
    // The protection text an equipment slot shows; null for an ordinary slot.
    const std::string* ProtectionTextFor(const InventorySlot& slot) const;
    engine::Routine ReloadEnding();
    engine::Animator* Animator();
    void Recount();
    void RedrawDurability();
    void Redraw();

    bool slotsChanged = true;
    engine::World* world = nullptr;  // kept at hand: asked every frame
    float backpackHomeX = 0;         // the backpack's authored place
    struct ScreenPaths {
        std::string canvasTr, mainInventoryPanel, inventoryPanel, interactionPanel,
            splittingItemScript, quickSlotsImage, closeButton, useButton, dropButton, reloadButton,
            splitButton;
    } screenPaths;
};

}  // namespace game
