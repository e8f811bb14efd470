// The inventory screen on the owner's phone: opening and closing it over the play controls, and
// the panels it shows every frame.
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/core/BlockPlacementSwitch.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInteractionPanel.hpp"
#include "game/items/inventory/SplittingItemScript.hpp"

namespace game {
namespace {

// An object that was not found is skipped, so a template may leave out panels.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

// Only stores the paths; BindScreen turns them into objects later.
void InventoryManager::Configure(const engine::FieldReader& fields) {
    fields.Read("canvasTr", screenPaths.canvasTr);
    fields.Read("mainInventoryPanel", screenPaths.mainInventoryPanel);
    fields.Read("inventoryPanel", screenPaths.inventoryPanel);
    fields.Read("interactionPanel", screenPaths.interactionPanel);
    fields.Read("splittingItemScript", screenPaths.splittingItemScript);
    fields.Read("quickSlotsImage", screenPaths.quickSlotsImage);
    fields.Read("closeButton", screenPaths.closeButton);
    fields.Read("useButton", screenPaths.useButton);
    fields.Read("dropButton", screenPaths.dropButton);
    fields.Read("reloadButton", screenPaths.reloadButton);
    fields.Read("splitButton", screenPaths.splitButton);
}

// Resolves the stored paths once and keeps references, so the per-frame drawing does no searching.
// It also hooks the buttons to their methods.
void InventoryManager::BindScreen() {
    engine::GameObject& self = GetGameObject();
    auto find = [&](const std::string& path) { return self.FindChild(path); };
    canvasTr = find(screenPaths.canvasTr);
    mainInventoryPanel = find(screenPaths.mainInventoryPanel);
    inventoryPanel = find(screenPaths.inventoryPanel);
    // The authored place has to be taken before UpdateScreen first moves the panel, or a shifted
    // position would become its home.
    if (const auto* rect =
            inventoryPanel ? inventoryPanel->GetComponent<engine::RectTransform>() : nullptr)
        backpackHomeX = rect->anchoredPosition.x;
    interactionPanel = self.FindChildComponent<ItemInteractionPanel>(screenPaths.interactionPanel);
    splittingItemScript =
        self.FindChildComponent<SplittingItemScript>(screenPaths.splittingItemScript);
    quickSlotsImage.clear();
    // Children of the hot bar without an image are left out, so positions in quickSlotsImage need
    // not match the child positions.
    if (engine::GameObject* hotBar = find(screenPaths.quickSlotsImage))
        for (std::size_t i = 0; i < hotBar->ChildCount(); ++i)
            if (auto* image = hotBar->Child(i)->GetComponent<engine::Image>())
                quickSlotsImage.emplace_back(image);
    craftManager = self.GetComponent<CraftManager>();
    // The listeners hold this reference instead of a bare `this`, so a click that arrives after
    // the inventory is gone does nothing.
    engine::Ref<InventoryManager> inventory(this);
    auto bind = [&](const std::string& path, void (InventoryManager::*action)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([inventory, action] {
                if (inventory) (inventory.Get()->*action)();
            });
    };
    bind(screenPaths.closeButton, &InventoryManager::CloseInventory);
    bind(screenPaths.useButton, &InventoryManager::UseSelectedItem);
    bind(screenPaths.dropButton, &InventoryManager::DropItem);
    bind(screenPaths.reloadButton, &InventoryManager::OnReloadButtonClick);
    bind(screenPaths.splitButton, &InventoryManager::OpenSplittingItemScript);
}

void InventoryManager::StartScreen() {
    // Only the owner sees its inventory; every other copy keeps the screen's canvas off.
    if (!IsClient() || !IsOwned()) return;
    if (engine::GameObject* canvas = canvasTr.Get())
        if (auto* screen = canvas->GetComponent<engine::Canvas>()) screen->SetEnabled(true);
    // Puts the controls and panels into their closed state whatever the template had switched on.
    CloseInventory();
}

// Switches the same set of objects as CloseInventory. A control hidden here must also be listed
// there, or it stays hidden after the screen closes.
void InventoryManager::OpenInventory() {
    SetHotBarTakesHits(true);
    isOpened = true;
    if (const CraftManager* craft = craftManager.Get()) {
        Show(craft->UI_Panel, true);
        // The screen's own hot-bar row stands in for the HUD's, which would show beneath it.
        Show(craft->quickSlotPanel, false);
        Show(craft->craftingPanel, false);
        Show(craft->crosshair, false);
        Show(craft->JumpButton, false);
        // Hiding the hit button releases it first.
        Show(craft->HitButton, false);
        for (const auto* hidden :
             {&craft->BuildButton, &craft->BuildPanel, &craft->OpenBuildButton,
              &craft->CloseBuildButton, &craft->InvButton, &craft->CraftMenuButton,
              &craft->Indicators, &craft->craftItemDetailsPanel, &craft->MiniMapPanel})
            Show(*hidden, false);
    }
    if (BlockPlacementSwitch* placement = BlockPlacementSwitch::Of(GetWorld()))
        placement->SetBlockPlacementEnabled(false);
}

void InventoryManager::CloseInventory() {
    isOpened = false;
    if (const CraftManager* craft = craftManager.Get()) {
        // The build button, build panel and close-build button stay hidden while the open-build
        // button returns below, so play resumes with the build controls folded away. No object is
        // in both lists, so their order does not matter.
        for (const auto* hidden :
             {&craft->UI_Panel, &craft->craftingPanel, &craft->BuildButton, &craft->BuildPanel,
              &craft->CloseBuildButton, &craft->craftItemDetailsPanel})
            Show(*hidden, false);
        for (const auto* shown :
             {&craft->crosshair, &craft->quickSlotPanel, &craft->JumpButton, &craft->HitButton,
              &craft->OpenBuildButton, &craft->InvButton, &craft->CraftMenuButton,
              &craft->Indicators, &craft->MiniMapPanel})
            Show(*shown, true);
    }
    SetHotBarTakesHits(false);
}

// Called with the same value as the open state, so that hot bar images catch pointer hits only
// while items can be handled on the screen.
void InventoryManager::SetHotBarTakesHits(bool takes) {
    for (const auto& image : quickSlotsImage)
        if (engine::Image* shown = image.Get()) shown->raycastTarget = takes;
}

// Runs every frame from Update on copies other than the server, and goes past the first check only
// for the owner. Visibility is derived afresh from isOpened and the container flags, so code that
// changes those flags need not touch the panels.
void InventoryManager::UpdateScreen() {
    if (!IsClient() || !IsOwned()) return;
    for (const auto& ref : slots)
        if (InventorySlot* slot = ref.Get()) slot->DrawWidgets(ProtectionTextFor(*slot));
    if (const CraftManager* craft = craftManager.Get()) {
        Show(craft->UI_Panel, isOpened);
        Show(craft->crosshair, !isOpened);
    }
    // The equipment panel needs both an open screen and no container window, while the backpack
    // needs only the open screen.
    const bool beside = ContainerBeside();
    Show(mainInventoryPanel, isOpened && !beside);
    Show(inventoryPanel, isOpened);
    // Computed from the stored home each time, not added to the current place, so repeated frames
    // do not push it further: a home of -150 gives 50 beside a container and -150 again once it
    // closes.
    if (auto* rect =
            inventoryPanel ? inventoryPanel->GetComponent<engine::RectTransform>() : nullptr)
        rect->anchoredPosition.x = backpackHomeX + (beside ? BesideShift : 0);
}

// One flag is enough, so the shift lasts until every container's flag is cleared. A new kind of
// container window needs its flag added here.
bool InventoryManager::ContainerBeside() const {
    return inStorageMenu || inCabinetMenu || inGraveMenu || inRepairBench || inFurnace ||
           inLooting || inRecycler || inRT;
}

// Returns a pointer into ProjectileTexts, so a changed text shows at the next draw and the pointer
// is valid only as long as this inventory.
const std::string* InventoryManager::ProtectionTextFor(const InventorySlot& slot) const {
    switch (slot.clothType) {
        case ClothType::Head:
            return &ProjectileTexts[HeadText];
        case ClothType::BodyArmor:
            return &ProjectileTexts[BodyArmorText];
        case ClothType::LegArmor:
            return &ProjectileTexts[LegArmorText];
        case ClothType::Feet:
            return &ProjectileTexts[FeetText];
        default:
            return nullptr;
    }
}

// Sets the selection that the use, drop, reload and split buttons act on later. It is recorded
// even when there is no detail panel.
void InventoryManager::OpenItemInteractionPanel(InventorySlot& slot) {
    if (ItemInteractionPanel* panel = interactionPanel.Get()) panel->OpenItemInteractionPanel(slot);
    currentSlot = &slot;
    // Kept beside the reference because DropItem and the split dialog pass on the position; it is
    // -1 for a slot outside this inventory's list.
    currentSlotIndex = IndexOf(&slot);
}

// Needs a slot chosen earlier through OpenItemInteractionPanel; with no selection or no dialog it
// does nothing.
void InventoryManager::OpenSplittingItemScript() {
    const InventorySlot* slot = currentSlot.Get();
    if (SplittingItemScript* dialog = splittingItemScript.Get(); dialog && slot)
        dialog->OpenSplittingItemScript(*slot, currentSlotIndex);
}

}  // namespace game
