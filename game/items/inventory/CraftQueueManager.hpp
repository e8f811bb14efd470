#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class InputField;
}

namespace game {

class CraftManager;
class InventoryManager;
struct CraftInventory_Script;

// The amount field of the craft menu with its plus and minus buttons, and the craft button.
class CraftQueueManager : public engine::Component {
public:
    static constexpr int MaxTypedAmount = 999;
    static constexpr int MaxAmount = 1000;  // reached only with the plus button

    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::InputField> craftAmountInputField;
    const CraftInventory_Script* currentCraftItem = nullptr;
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<CraftManager> craftManager;

    // The crafts the field holds (0 when it holds no number).
    int Amount() const;
    // The craft button: asks the server, and takes the resources off the phone's own copy
    // at once (the server's next push replaces it).
    void AddToCraftQueue();
    void Add();
    void Reduce();

protected:
    void Awake() override;

private:
    void SetAmount(int amount);
    void EndEdit(const std::string& text);

    std::string craftAmountInputFieldPath, plusButtonPath, minusButtonPath, craftButtonPath;
};

}  // namespace game
