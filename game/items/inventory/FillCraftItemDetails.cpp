/*
 * Fills the shared details panel from one recipe button and decides whether the craft button
 * reacts. A press runs FillItemDetails, which registers this button as the menu's current one, so
 * that later amount changes run it again through CraftManager. It rebuilds the resource rows each
 * time, compares needs with the phone's own slots, and hands the recipe to CraftQueueManager for
 * sending.
 */
#include "game/items/inventory/FillCraftItemDetails.hpp"

#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/CraftQueueManager.hpp"
#include "game/items/inventory/CraftResourceDetails.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {
namespace {

// Units of non-empty slots whose item has this name (the phone's copy).
int HeldNamed(const InventoryManager* inventory, const std::string& itemName) {
    int held = 0;
    if (inventory)
        for (const auto& ref : inventory->slots)
            if (const InventorySlot* slot = ref.Get();
                slot && slot->Item() && slot->Item()->itemName == itemName)
                held += slot->amount;
    return held;
}

}  // namespace

void FillCraftItemDetails::Configure(const engine::FieldReader& fields) {
    fields.Read("craftResourceTemplate", craftResourceTemplate);
}

void FillCraftItemDetails::Awake() {
    ui::OnClick(&GetGameObject(), [this] { FillItemDetails(); });
}

void FillCraftItemDetails::FillItemDetails() {
    CraftManager* crafts = craftManager.Get();
    const CraftInventory_Script* recipe = currentCraftItem;
    if (!crafts || !recipe || !recipe->finalCraft) return;
    CraftQueueManager* queue = craftQueueManager.Get();
    ui::Show(crafts->cancelBtn, false);
    ui::Show(crafts->craftBtn, true);
    crafts->currentCraftItem = this;
    ui::Show(crafts->craftItemDetailsPanel, true);
    engine::GameObject* rows = crafts->craftInfoPanel.Get();
    // The rows of the previous recipe or amount go first, or each refresh would add another set.
    // The loop walks a copy of the child list.
    if (rows)
        for (engine::GameObject* row : std::vector(rows->GetTransform().Children()))
            GetWorld().Destroy(row);
    const Inventory_Script& result = *recipe->finalCraft;
    if (engine::Text* name = crafts->craftItemName.Get()) name->text = result.itemName;
    if (engine::Text* text = crafts->craftItemDescription.Get())
        text->text = result.itemDescription;
    if (engine::Image* image = crafts->craftItemImage.Get()) image->sprite = result.icon;
    if (engine::Text* time = crafts->craftItemDuration.Get())
        time->text = std::to_string(recipe->craftTime) + " s";
    ui::Show(crafts->WBLevelRequiredPanel, recipe->workbenchLevel == 1);

    const int amount = queue ? queue->Amount() : 1;
    const InventoryManager* inventory = crafts->inventoryManager.Get();
    // The amount is tested separately because an amount of 0 needs 0 units, which any inventory
    // would satisfy.
    bool enough = amount > 0 && crafts->currentWBlevel >= recipe->workbenchLevel;
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    for (const CraftResource& resource : recipe->craftResources) {
        if (!resource.craftObject) continue;
        const long long needed = static_cast<long long>(amount) * resource.craftObjectAmount;
        const int held = HeldNamed(inventory, resource.craftObject->itemName);
        // Judged before the row is made, so a resource counts even if its row can't be shown. With
        // 3 crafts of 20 units, 60 are needed; holding 50 turns the button off, and a later
        // resource can't turn it on again.
        enough = enough && held >= needed;
        engine::GameObject* row = rows ? assets.Instantiate(craftResourceTemplate, rows) : nullptr;
        auto* details = row ? row->GetComponent<CraftResourceDetails>() : nullptr;
        if (!details) continue;
        if (engine::Image* icon = details->craftIcon.Get())
            icon->sprite = resource.craftObject->icon;
        if (engine::Text* total = details->totalText.Get()) total->text = std::to_string(needed);
        if (engine::Text* have = details->haveText.Get()) have->text = std::to_string(held);
    }
    if (engine::GameObject* button = crafts->craftBtn.Get())
        if (auto* press = button->GetComponent<engine::Button>()) press->interactable = enough;
    // From here on the craft button sends this recipe; without this line it would keep asking for
    // the one shown before.
    if (queue) queue->currentCraftItem = recipe;
}

}  // namespace game
