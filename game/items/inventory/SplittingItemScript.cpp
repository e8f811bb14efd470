/*
 * Drives the split dialog from opening to the request sent to the server. Awake finds the widgets
 * and binds their events; OpenSplittingItemScript then loads one stack and sets the limits the
 * handlers work within. Button, slider and text input all end in SetAmount, which stores the
 * amount and writes it to both widgets. Confirming sends the slot position and that amount through
 * the inventory's InventorySync.
 */
#include "game/items/inventory/SplittingItemScript.hpp"

#include <charconv>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/Color.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"

namespace game {

void SplittingItemScript::Configure(const engine::FieldReader& fields) {
    fields.Read("itemNameText", paths.itemNameText);
    fields.Read("itemIcon", paths.itemIcon);
    fields.Read("currentAmountText", paths.currentAmountText);
    fields.Read("targetAmountSlider", paths.targetAmountSlider);
    fields.Read("targetAmountInputField", paths.targetAmountInputField);
    fields.Read("addButton", paths.addButton);
    fields.Read("reduceButton", paths.reduceButton);
    fields.Read("confirmButton", paths.confirmButton);
}

void SplittingItemScript::Awake() {
    engine::GameObject& self = GetGameObject();
    itemNameText = self.FindChildComponent<engine::Text>(paths.itemNameText);
    itemIcon = self.FindChildComponent<engine::Image>(paths.itemIcon);
    currentAmountText = self.FindChildComponent<engine::Text>(paths.currentAmountText);
    targetAmountSlider = self.FindChildComponent<engine::Slider>(paths.targetAmountSlider);
    targetAmountInputField =
        self.FindChildComponent<engine::InputField>(paths.targetAmountInputField);
    inventoryManager = self.GetComponentInParent<InventoryManager>();
    // The listeners capture this Ref instead of `this` and test it on each event, so an event that
    // finds it empty does nothing.
    engine::Ref<SplittingItemScript> dialog(this);
    auto bind = [&](const std::string& path, void (SplittingItemScript::*action)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([dialog, action] {
                if (dialog) (dialog.Get()->*action)();
            });
    };
    bind(paths.addButton, &SplittingItemScript::OnClickAdd);
    bind(paths.reduceButton, &SplittingItemScript::OnClickReduce);
    bind(paths.confirmButton, &SplittingItemScript::OnClickConfirmButton);
    if (engine::Slider* slider = targetAmountSlider.Get())
        slider->onValueChanged.AddListener([dialog](float value) {
            if (dialog) dialog.Get()->OnSliderChanged(value);
        });
    if (engine::InputField* field = targetAmountInputField.Get())
        field->onEndEdit.AddListener([dialog](const std::string& typed) {
            if (dialog) dialog.Get()->OnInputChanged(typed);
        });
}

void SplittingItemScript::Start() {
    GetGameObject().SetActive(false);
}

void SplittingItemScript::OpenSplittingItemScript(const InventorySlot& slot, int position) {
    const Inventory_Script* item = slot.Item();
    // Returns before any field changes, so a refused stack leaves the dialog's state as it was.
    if (!item || slot.amount < 2) return;
    targetSlotIndex = position;
    if (engine::Text* name = itemNameText.Get()) name->text = item->itemName;
    if (engine::Image* icon = itemIcon.Get()) {
        icon->sprite = item->icon;
        icon->color = engine::Color::White();
    }
    // One unit has to stay behind in the old stack: a stack of 7 can give away at most 6.
    maximumAmount = slot.amount - 1;
    // The range is set before SetAmount writes the value, so the slider does not get the new value
    // while still holding the previous stack's maximum.
    if (engine::Slider* slider = targetAmountSlider.Get()) slider->maxValue = maximumAmount;
    if (engine::Text* current = currentAmountText.Get())
        current->text = "You have: " + std::to_string(slot.amount);
    // Integer half, which lies within 1 to the maximum for every stack let through above: 7 starts
    // at 3, and 2 starts at 1, its only choice.
    SetAmount(slot.amount / 2);
    GetGameObject().SetActive(true);
}

void SplittingItemScript::OnClickAdd() {
    SetAmount(std::min(amountToSplit + 1, maximumAmount));
}

void SplittingItemScript::OnClickReduce() {
    SetAmount(std::max(amountToSplit - 1, 1));
}

void SplittingItemScript::OnSliderChanged(float value) {
    // The cast drops the fraction, so 3.9 becomes 3.
    SetAmount(static_cast<int>(value));
}

void SplittingItemScript::OnInputChanged(const std::string& typed) {
    int amount = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), amount);
    // from_chars stops at the first character that is not part of the number, so the end must be
    // checked as well: "5x" parses as 5 but is not whole. Empty or overflowing text comes back as
    // an error. With a maximum of 6, "6" is taken, while "7", "-3" and "5x" all give 1.
    const bool whole = error == std::errc() && end == typed.data() + typed.size();
    SetAmount(whole && amount >= 1 && amount <= maximumAmount ? amount : 1);
}

void SplittingItemScript::OnClickConfirmButton() {
    InventoryManager* inventory = inventoryManager.Get();
    // The new stack needs an empty slot, so a full inventory gets the notice and no request.
    // Without an inventory or its sync, nothing is sent and the dialog just closes.
    if (inventory && inventory->emptySlots <= 0) {
        HUDMessage::ShowMessage(GetWorld(), FullNotice);
    } else if (InventorySync* sync = inventory ? inventory->inventorySync.Get() : nullptr) {
        sync->SendSplit(targetSlotIndex, amountToSplit);
    }
    GetGameObject().SetActive(false);
}

void SplittingItemScript::SetAmount(int amount) {
    amountToSplit = amount;
    if (engine::Slider* slider = targetAmountSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(amount));
    if (engine::InputField* field = targetAmountInputField.Get())
        field->SetTextWithoutNotify(std::to_string(amount));
}

}  // namespace game
