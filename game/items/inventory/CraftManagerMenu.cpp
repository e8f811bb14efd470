// The craft menu on the owner's phone: opening and closing it over the HUD, the recipes of a
// category and the five queue widgets drawn from the server's last answer.
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/core/BlockPlacementSwitch.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/CraftType.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/CraftQueueItemDetails.hpp"
#include "game/items/inventory/CraftQueueManager.hpp"
#include "game/items/inventory/FillCraftItemDetails.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/UiBinding.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

using ObjectField = engine::Ref<engine::GameObject> CraftManager::*;
// Pairs a template field name with the CraftManager member of the same name, so that one loop can
// read the child's path and another can bind the object found there. A new panel or HUD object
// needs a member and a row in one of the two tables below.
struct NamedObject {
    const char* name;
    ObjectField field;
};
// The menu's own panels, then the HUD objects it hides and shows; the HUD is made when the
// character is taken over, after the menu wakes, so those are looked up when the menu opens.
constexpr NamedObject kPanels[] = {
    {"UI_Panel", &CraftManager::UI_Panel},
    {"craftingPanel", &CraftManager::craftingPanel},
    {"craftItemDetailsPanel", &CraftManager::craftItemDetailsPanel},
    {"craftItemsPanel", &CraftManager::craftItemsPanel},
    {"craftInfoPanel", &CraftManager::craftInfoPanel},
    {"WBLevelRequiredPanel", &CraftManager::WBLevelRequiredPanel},
    {"craftBtn", &CraftManager::craftBtn},
    {"cancelBtn", &CraftManager::cancelBtn},
};
constexpr NamedObject kHud[] = {
    {"crosshair", &CraftManager::crosshair},
    {"quickSlotPanel", &CraftManager::quickSlotPanel},
    {"JumpButton", &CraftManager::JumpButton},
    {"HitButton", &CraftManager::HitButton},
    {"BuildButton", &CraftManager::BuildButton},
    {"OpenBuildButton", &CraftManager::OpenBuildButton},
    {"CloseBuildButton", &CraftManager::CloseBuildButton},
    {"BuildPanel", &CraftManager::BuildPanel},
    {"InvButton", &CraftManager::InvButton},
    {"CraftMenuButton", &CraftManager::CraftMenuButton},
    {"Indicators", &CraftManager::Indicators},
    {"MiniMapPanel", &CraftManager::MiniMapPanel},
};
// Fields of which Configure stores just the path. The first four are bound one by one in BindMenu,
// because their members are texts and an image and don't fit the object tables; "craftTabs" and
// "closeButton" have no member, and Start looks them up by path.
constexpr const char* kTexts[] = {"craftItemName",     "craftItemDescription",
                                  "craftItemDuration", "craftItemImage",
                                  "craftTabs",         "closeButton"};

}  // namespace

// Collects the child paths under their field names and binds nothing yet. BindMenu, BindHud and
// Start look paths up by the same names, so this has to run before them, and a name spelled
// differently there would find an empty path.
void CraftManager::Configure(const engine::FieldReader& fields) {
    for (const NamedObject& object : kPanels) fields.Read(object.name, paths[object.name]);
    for (const NamedObject& object : kHud) fields.Read(object.name, paths[object.name]);
    for (const char* name : kTexts) fields.Read(name, paths[name]);
    fields.Read("craftItemButtonTemplate", craftItemButtonTemplate);
    fields.Read("craftQueueSlots", queueSlotPaths);
    fields.Read("menuCanvas", menuCanvas);
    fields.Read("menuTemplates", menuTemplates);
}

// The templates are put on the canvas first and the references bound afterwards, because the bound
// panels come with those templates. Turning the order round would leave the references looking for
// objects that don't exist yet.
void CraftManager::BindMenu() {
    engine::GameObject& self = GetGameObject();
    // The menu is drawn only on phones; the server's characters carry none of it.
    engine::GameObject* canvas = self.FindChild(menuCanvas);
    if (canvas && !GetWorld().ServerActive()) {
        // First on the canvas, so that the menu's backdrop, which the inventory screen shows
        // too, lies beneath the container windows drawn beside the inventory.
        std::size_t place = 0;
        // The index moves on only when a template was made, so the menu's objects take places 0,
        // 1, 2 and so on in list order, without gaps, ahead of what the canvas already held.
        for (const std::string& key : menuTemplates)
            if (engine::GameObject* made = engine::Assets::Of(GetWorld()).Instantiate(key, canvas))
                made->GetTransform().SetSiblingIndex(place++);
    }
    for (const NamedObject& object : kPanels)
        ui::Bind(self, paths[object.name], this->*object.field);
    ui::Bind(self, paths["craftItemName"], craftItemName);
    ui::Bind(self, paths["craftItemDescription"], craftItemDescription);
    ui::Bind(self, paths["craftItemDuration"], craftItemDuration);
    ui::Bind(self, paths["craftItemImage"], craftItemImage);
    // Cleared first, so that binding again doesn't append a second set. A widget that wasn't found
    // is still pushed, as an empty reference: DrawQueue pairs widget i with queue position i, and
    // a skipped entry would shift the later ones.
    craftQueueSlots.clear();
    for (const std::string& path : queueSlotPaths) {
        engine::Ref<CraftQueueItemDetails> widget;
        ui::Bind(self, path, widget);
        // The widget reaches the server through this reference when its cancel button is tapped,
        // so inventoryManager has to be set before the menu is bound.
        if (widget) widget->inventoryManager = inventoryManager;
        craftQueueSlots.push_back(widget);
    }
}

// ShowMenu calls this on opening and on closing alike, so each switch works on references looked
// up just before it.
void CraftManager::BindHud() {
    for (const NamedObject& object : kHud)
        ui::Bind(GetGameObject(), paths[object.name], this->*object.field);
}

// Phone only: on the server it returns at once, so allCrafts stays empty and no button is hooked.
// The recipes are kept as plain pointers into the world's tables, which own them and must outlive
// this list.
void CraftManager::Start() {
    if (GetWorld().ServerActive()) return;
    if (const GameTables* tables = GetWorld().Statics<WorldContent>().tables.get())
        for (const auto& recipe : tables->allCraftItems) allCrafts.push_back(recipe.get());
    engine::GameObject& self = GetGameObject();
    // Both buttons share one loop; which of the two it is gets decided here and captured as a
    // flag, so the handler doesn't depend on the loop variable later. A button without a path is
    // passed over.
    for (const char* name : {"closeButton", "CraftMenuButton"})
        if (!paths[name].empty())
            ui::OnClick(self.FindChild(paths[name]),
                        [this, open = std::string_view(name) == "CraftMenuButton"] {
                            open ? OpenCraftMenu() : CloseCraftMenu();
                        });
    // A tab's object name is the category text given to LoadCraftItems, so renaming a tab in the
    // template changes which recipes it lists. The name is captured by value.
    if (engine::GameObject* tabs = self.FindChild(paths["craftTabs"]))
        for (engine::GameObject* tab : tabs->GetTransform().Children())
            ui::OnClick(tab, [this, name = tab->Name()] { LoadCraftItems(name); });
    ui::Show(cancelBtn, false);
    // Closed without touching the block placement, which belongs to the owner's copy alone.
    isOpened = false;
    ShowMenu(false);
}

// The flag is set before SwitchBlockPlacement, which reads it to decide. Loading "Basic" gives the
// menu a filled list from the start, whichever tab was used last.
void CraftManager::OpenCraftMenu() {
    isOpened = true;
    ShowMenu(true);
    SwitchBlockPlacement();
    LoadCraftItems("Basic");
}

// Clearing the flag also stops Update from asking for the queue and drawing it.
void CraftManager::CloseCraftMenu() {
    isOpened = false;
    ShowMenu(false);
    SwitchBlockPlacement();
}

void CraftManager::SwitchBlockPlacement() {
    if (BlockPlacementSwitch* placement = BlockPlacementSwitch::Of(GetWorld()))
        placement->SetBlockPlacementEnabled(!isOpened);
}

// Switches between menu and HUD: the HUD objects in the first loop are visible exactly when the
// menu is not. It leaves isOpened alone, so callers set that themselves.
void CraftManager::ShowMenu(bool open) {
    BindHud();
    // Hiding the hit button releases it first.
    for (const auto* hud : {&crosshair, &quickSlotPanel, &JumpButton, &HitButton, &OpenBuildButton,
                            &InvButton, &CraftMenuButton, &Indicators, &MiniMapPanel})
        ui::Show(*hud, !open);
    for (const auto* panel : {&UI_Panel, &craftingPanel}) ui::Show(*panel, open);
    // Hidden in both directions. Closing the menu therefore brings back OpenBuildButton from the
    // list above, but not the build panel or its other buttons.
    for (const auto* hidden : {&BuildButton, &BuildPanel, &CloseBuildButton})
        ui::Show(*hidden, false);
    if (!open) ui::Show(craftItemDetailsPanel, false);
}

// Rebuilds the recipe list for one category. The details panel is hidden first, since the button
// whose recipe it shows is about to be destroyed with the old list.
void CraftManager::LoadCraftItems(const std::string& craftType) {
    ui::Show(craftItemDetailsPanel, false);
    engine::GameObject* list = craftItemsPanel.Get();
    if (!list) return;
    engine::GameObject* content = list->FindChild("Content");
    if (!content) content = list;
    // Walks a copy of the child list, so the loop doesn't depend on what Destroy does to the
    // original.
    for (engine::GameObject* button : std::vector(content->GetTransform().Children()))
        GetWorld().Destroy(button);
    // When the text names no category this holds no value, which differs from each recipe's type,
    // so the list is left empty.
    const std::optional<CraftType> category = ParseCraftType(craftType);
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    for (const CraftInventory_Script* recipe : allCrafts) {
        // A recipe without a result item is skipped here because its icon and name are read
        // further down without another check.
        if (!recipe->finalCraft || recipe->craftType != category) continue;
        engine::GameObject* button = assets.Instantiate(craftItemButtonTemplate, content);
        // Ends the whole loop, since each recipe uses the same template.
        if (!button) return;
        auto* details = button->GetComponent<FillCraftItemDetails>();
        // The button gets its recipe and the menu before it can be pressed; FillItemDetails does
        // nothing while either is missing.
        if (details) {
            details->currentCraftItem = recipe;
            details->craftManager = this;
            details->craftQueueManager =
                GetGameObject().GetComponentInChildren<CraftQueueManager>(true);
        }
        // An unknown recipe is still listed, but drawn faint and not pressable. HasID relies on
        // the research list the server sent, so a list that arrives later shows only after the
        // category is loaded again.
        const bool known = recipe->KnownByDefault || HasID(recipe->id);
        engine::Image* icon =
            button->ChildCount() > 0
                ? button->GetTransform().Children()[0]->GetComponent<engine::Image>()
                : nullptr;
        if (icon) {
            icon->sprite = recipe->finalCraft->icon;
            icon->color = icon->color.WithAlpha(known ? 1.0f : 0.05f);
        }
        // Without its picture a recipe is still found by its name.
        if (auto* name = button->FindChildComponent<engine::Text>("Name")) {
            name->text = recipe->finalCraft->itemName;
            name->color = name->color.WithAlpha(known ? 1.0f : 0.3f);
        }
        if (auto* press = button->GetComponent<engine::Button>()) press->interactable = known;
    }
}

// CraftQueueManager calls this after changing the amount or taking resources, so that the totals
// and the craft button follow. It does nothing until a recipe button has been pressed.
void CraftManager::FillItemDetailsHelper() {
    if (FillCraftItemDetails* shown = currentCraftItem.Get()) shown->FillItemDetails();
}

void CraftManager::Update() {
    if (GetWorld().ServerActive()) {
        engine::NetworkBehaviour::Update();  // the server draws no menu: no more updates
        return;
    }
    // Nothing is asked or drawn while the menu is closed or the inventory screen is open over it.
    // Only the owner's copy sends the request; the drawing uses whatever answer arrived last.
    if (!isOpened) return;
    const InventoryManager* inventory = inventoryManager.Get();
    if (inventory && inventory->isOpened) return;
    if (InventorySync* sync = inventorySync.Get(); sync && IsOwned()) sync->SendSyncMyCraft();
    DrawQueue();
    // With no details shown there is no chosen recipe to judge, so the button pair is put back to
    // its starting state. While they are shown, FillItemDetails sets it.
    const engine::GameObject* details = craftItemDetailsPanel.Get();
    if (!details || !details->ActiveSelf()) {
        ui::Show(cancelBtn, false);
        ui::Show(craftBtn, true);
    }
}

// Stops at the shorter of the widget list and the queue, because the template decides how many
// widgets there are.
void CraftManager::DrawQueue() {
    for (std::size_t i = 0; i < craftQueueSlots.size() && i < craftQueue.size(); ++i) {
        CraftQueueItemDetails* widget = craftQueueSlots[i].Get();
        if (!widget) continue;
        const ServerQueueSlot& position = craftQueue[i];
        const CraftInventory_Script* recipe = Recipe(position.currSlotCraftItemId);
        // A position whose recipe or result item can't be found hides its widget; one that is
        // filled again later is shown by the same line.
        widget->GetGameObject().SetActive(recipe && recipe->finalCraft);
        if (!recipe || !recipe->finalCraft) continue;
        if (engine::Image* image = widget->itemImage.Get())
            image->sprite = recipe->finalCraft->icon;
        if (engine::Text* amount = widget->amountText.Get())
            amount->text = std::to_string(position.currSlotAmountItems);
        std::string time;
        // Only the first position carries a running time; the others get an empty text, which also
        // clears an old one. 125 seconds become 2 minutes and 5 seconds, each padded to two
        // digits. There is no hour part, so 3700 seconds show as 61 minutes and 40 seconds.
        if (i == 0) {
            const int seconds = static_cast<int>(position.currCraftTime);
            char text[32];
            std::snprintf(text, sizeof text, "%02d::%02d", seconds / 60, seconds % 60);
            time = text;
            widget->craftTime = seconds;
        }
        if (engine::Text* shown = widget->timeText.Get()) shown->text = time;
    }
}

}  // namespace game
