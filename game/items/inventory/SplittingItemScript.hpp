#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

class InventoryManager;
class InventorySlot;

// The split dialog: how many units of a stack go into a new stack. The slider, the text field and
// the plus and minus buttons show one amount; the server makes the split.
class SplittingItemScript : public engine::Component {
public:
    static constexpr const char* FullNotice = "Inventory is full";

    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> currentAmountText;
    engine::Ref<engine::Slider> targetAmountSlider;
    engine::Ref<engine::InputField> targetAmountInputField;
    engine::Ref<InventoryManager> inventoryManager;
    int amountToSplit = 0;
    int maximumAmount = 0;  // the largest amount that may be split off
    int targetSlotIndex = -1;

    // Shows the dialog for the stack at `position`; a stack of fewer than 2 units has none.
    void OpenSplittingItemScript(const InventorySlot& slot, int position);
    void OnClickAdd();
    void OnClickReduce();
    void OnSliderChanged(float value);
    // A whole number from 1 to the maximum is taken; anything else sets 1.
    void OnInputChanged(const std::string& typed);
    // Asks the server for the split, or shows "Inventory is full"; the dialog hides either way.
    void OnClickConfirmButton();

    // Authored fields: the child paths "itemNameText", "itemIcon", "currentAmountText",
    // "targetAmountSlider", "targetAmountInputField", "addButton", "reduceButton",
    // "confirmButton".
    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetAmount(int amount);

    struct Paths {
        std::string itemNameText, itemIcon, currentAmountText, targetAmountSlider,
            targetAmountInputField, addButton, reduceButton, confirmButton;
    } paths;
};

}  // namespace game
