/*
 * Swaps between two screens whose managers sit on the same object as this panel. Awake looks the
 * managers up and ties each configured button to one direction of the swap.
 */
#include "game/items/inventory/SwitchingPanel.hpp"

#include "engine/assets/FieldReader.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {

void SwitchingPanel::Configure(const engine::FieldReader& fields) {
    fields.Read("switchButton", switchButtonPath);
    fields.Read("switchButton1", switchButton1Path);
}

void SwitchingPanel::Awake() {
    engine::GameObject& self = GetGameObject();
    inventoryManager = self.GetComponent<InventoryManager>();
    craftManager = self.GetComponent<CraftManager>();
    // An empty path means the panel has no such button, so either one can be left out of the
    // fields.
    if (!switchButtonPath.empty())
        ui::OnClick(self.FindChild(switchButtonPath), [this] { Switch(); });
    if (!switchButton1Path.empty())
        ui::OnClick(self.FindChild(switchButton1Path), [this] { Switch1(); });
}

void SwitchingPanel::Switch() {
    // The old screen closes before the other opens, and a missing manager skips only its own half.
    if (CraftManager* crafts = craftManager.Get()) crafts->CloseCraftMenu();
    if (InventoryManager* inventory = inventoryManager.Get()) inventory->OpenInventory();
}

void SwitchingPanel::Switch1() {
    if (InventoryManager* inventory = inventoryManager.Get()) inventory->CloseInventory();
    if (CraftManager* crafts = craftManager.Get()) crafts->OpenCraftMenu();
}

}  // namespace game
