/*
 * Keeps the amount of crafts to ask for and sends the request. The input field's text is the only
 * store of the amount: the buttons and typed input read it, limit it and write it back through
 * SetAmount, which then refreshes the recipe details. The recipe comes from FillCraftItemDetails,
 * which sets currentCraftItem when a recipe is shown; until then the craft button does nothing.
 */
#include "game/items/inventory/CraftQueueManager.hpp"

#include <charconv>

#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/InputField.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {
namespace {

// The whole number a text holds, or 0.
int Number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12" gives 12, but "12a" gives 0 although 12 was read. An
    // empty text or a number too large for an int gives 0 as well.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void CraftQueueManager::Configure(const engine::FieldReader& fields) {
    fields.Read("craftAmountInputField", craftAmountInputFieldPath);
    fields.Read("plusButton", plusButtonPath);
    fields.Read("minusButton", minusButtonPath);
    fields.Read("craftButton", craftButtonPath);
}

void CraftQueueManager::Awake() {
    engine::GameObject& self = GetGameObject();
    ui::Bind(self, craftAmountInputFieldPath, craftAmountInputField);
    if (engine::InputField* field = craftAmountInputField.Get())
        field->onEndEdit.AddListener([this](const std::string& text) { EndEdit(text); });
    const auto find = [&self](const std::string& path) { return self.FindChild(path); };
    ui::OnClick(find(plusButtonPath), [this] { Add(); });
    ui::OnClick(find(minusButtonPath), [this] { Reduce(); });
    ui::OnClick(find(craftButtonPath), [this] { AddToCraftQueue(); });
    // The panel sits under the character that owns the menu.
    for (engine::GameObject* up = self.GetTransform().Parent(); up && !craftManager;
         up = up->GetTransform().Parent()) {
        // The climb stops at the first ancestor with a CraftManager. The inventory is looked up on
        // every step, so the one kept is from that same object.
        craftManager = up->GetComponent<CraftManager>();
        inventoryManager = up->GetComponent<InventoryManager>();
    }
}

int CraftQueueManager::Amount() const {
    const engine::InputField* field = craftAmountInputField.Get();
    return field ? Number(field->GetText()) : 1;
}

// The text is written before the refresh, because the details read the amount back through
// Amount().
void CraftQueueManager::SetAmount(int amount) {
    if (engine::InputField* field = craftAmountInputField.Get())
        field->SetTextWithoutNotify(std::to_string(amount));
    if (CraftManager* crafts = craftManager.Get()) crafts->FillItemDetailsHelper();
}

void CraftQueueManager::EndEdit(const std::string& text) {
    const int typed = Number(text);
    // Typed input outside 1 to 999 falls back to 1, so a typed 1000 becomes 1, while Add takes 999
    // to 1000.
    SetAmount(typed >= 1 && typed <= MaxTypedAmount ? typed : 1);
}

void CraftQueueManager::Add() {
    if (const int amount = Amount(); amount < MaxAmount) SetAmount(amount + 1);
}

void CraftQueueManager::Reduce() {
    if (const int amount = Amount(); amount > 1) SetAmount(amount - 1);
}

void CraftQueueManager::AddToCraftQueue() {
    const CraftInventory_Script* recipe = currentCraftItem;
    InventoryManager* inventory = inventoryManager.Get();
    InventorySync* sync = inventory ? inventory->inventorySync.Get() : nullptr;
    if (!recipe || !sync) return;
    const int amount = Amount();
    sync->SendAddCraftItem(recipe->id, amount);
    for (const CraftResource& resource : recipe->craftResources) {
        // For 3 crafts of 20 units, 60 are to be taken: a slot of 50 is used up and leaves 10,
        // then a slot of 30 keeps 20. A slot holding exactly the rest goes to Nullify, so no slot
        // stays behind with an item and amount 0. The product is 64-bit to avoid int overflow.
        long long left = static_cast<long long>(amount) * resource.craftObjectAmount;
        for (const auto& ref : inventory->slots) {
            InventorySlot* slot = ref.Get();
            if (left <= 0) break;
            if (!slot || slot->Item() != resource.craftObject) continue;
            if (slot->amount > left) {
                slot->amount -= static_cast<int>(left);
                left = 0;
            } else {
                left -= slot->amount;
                inventory->Nullify(*slot);
            }
        }
    }
    inventory->InventoryOneUpdate();
    // Refreshed after the slots were reduced, so the held counts and the craft button already
    // reflect this request.
    if (CraftManager* crafts = craftManager.Get()) crafts->FillItemDetailsHelper();
}

}  // namespace game
