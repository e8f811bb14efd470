/*
 * Drives the panel that offers a block's upgrades to stone and metal. Configure stores child
 * paths, and Awake turns them into references and click handlers. OpenUpgradeBuildingPanel
 * remembers the block and fills both lines from its upgrade steps and the held items. A click on
 * an upgrade button then ends in CallUpgrade, which sends the remembered block's network id and
 * the wanted level through BuildingToolsScript and hides the panel.
 */
#include "game/building/UpgradeBuildingScript.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {
namespace {

// Text and button are each optional, so a panel lacking one still updates the other.
void Line(engine::Text* text, engine::Button* button, const std::string& line, bool can) {
    if (text) text->text = line;
    if (button) button->interactable = can;
}

// The held amount goes in brackets: 300 needed and 120 held gives "300 x Stones (120)".
std::string CostLine(const char* what, int amount, int held) {
    return std::to_string(amount) + " x " + what + " (" + std::to_string(held) + ")";
}

}  // namespace

void UpgradeBuildingScript::Configure(const engine::FieldReader& fields) {
    fields.Read("upgradeToStoneBtn", stoneBtnPath);
    fields.Read("upgradeToStoneText", stoneTextPath);
    fields.Read("upgradeToMetalBtn", metalBtnPath);
    fields.Read("upgradeToMetalText", metalTextPath);
    fields.Read("closeBtn", closeBtnPath);
}

void UpgradeBuildingScript::Awake() {
    engine::GameObject& self = GetGameObject();
    ui::Bind(self, stoneBtnPath, upgradeToStoneBtn);
    ui::Bind(self, stoneTextPath, upgradeToStoneText);
    ui::Bind(self, metalBtnPath, upgradeToMetalBtn);
    ui::Bind(self, metalTextPath, upgradeToMetalText);
    // The handlers hold a reference rather than a bare pointer and test it on each click, so a
    // click after the panel is gone does nothing.
    const engine::Ref<UpgradeBuildingScript> me(this);
    ui::OnClick(upgradeToStoneBtn ? &upgradeToStoneBtn->GetGameObject() : nullptr, [me] {
        if (UpgradeBuildingScript* panel = me.Get()) panel->CallUpgrade2();
    });
    ui::OnClick(upgradeToMetalBtn ? &upgradeToMetalBtn->GetGameObject() : nullptr, [me] {
        if (UpgradeBuildingScript* panel = me.Get()) panel->CallUpgrade3();
    });
    ui::OnClick(self.FindChild(closeBtnPath), [me] {
        if (UpgradeBuildingScript* panel = me.Get()) panel->CloseUpgradeBuildingPanel();
    });
}

int UpgradeBuildingScript::Held(int itemId) const {
    const InventoryManager* inventory = inventoryManager.Get();
    int held = 0;
    // Stacks add up over the slots: 200 and 150 of one item count as 350. No inventory counts as
    // 0.
    if (inventory)
        for (const auto& ref : inventory->slots)
            if (const InventorySlot* slot = ref.Get();
                slot && slot->Item() && slot->Item()->id == itemId)
                held += slot->amount;
    return held;
}

void UpgradeBuildingScript::OpenUpgradeBuildingPanel(BlockInfo& blockInfo) {
    // Shown first: the panel wakes with its first showing and only then finds its texts.
    GetGameObject().SetActive(true);
    currentBlock = &blockInfo;
    const int stones = Held(StonesItemId), fragments = Held(MetalFragmentsItemId);
    const auto& steps = blockInfo.Definition().upgradeResource;
    engine::Text* stoneText = upgradeToStoneText.Get();
    engine::Text* metalText = upgradeToMetalText.Get();
    engine::Button* stoneButton = upgradeToStoneBtn.Get();
    engine::Button* metalButton = upgradeToMetalBtn.Get();
    // Both lines start blocked, so a level or step list that fits neither case below leaves both
    // buttons disabled.
    Line(stoneText, stoneButton, blStr, false);
    Line(metalText, metalButton, blStr, false);
    // A stone block's own list starts with the metal step.
    if (blockInfo.buildingLevel == 1 && steps.size() > 1) {
        // With steps of 300 and 200, holding 300 stones enables the stone button, while 199
        // fragments leave the metal one disabled.
        Line(stoneText, stoneButton, CostLine("Stones", steps[0].amount, stones),
             stones >= steps[0].amount);
        Line(metalText, metalButton, CostLine("Metal Fragments", steps[1].amount, fragments),
             fragments >= steps[1].amount);
    } else if (blockInfo.buildingLevel == 2 && !steps.empty()) {
        Line(metalText, metalButton, CostLine("Metal Fragments", steps[0].amount, fragments),
             fragments >= steps[0].amount);
    }
}

void UpgradeBuildingScript::CallUpgrade2() {
    CallUpgrade(2);
}

void UpgradeBuildingScript::CallUpgrade3() {
    CallUpgrade(3);
}

void UpgradeBuildingScript::CallUpgrade(int level) {
    BlockInfo* block = currentBlock.Get();
    BuildingToolsScript* tools = buildingToolsScript.Get();
    const auto* identity =
        block ? block->GetGameObject().GetComponent<MyNetworkIdentity>() : nullptr;
    // Only the id and the level are sent. The panel closes even when the block is gone or has no
    // identity and nothing was asked.
    if (identity && tools) tools->RequestUpgrade(identity->netId, level);
    CloseUpgradeBuildingPanel();
}

void UpgradeBuildingScript::CloseUpgradeBuildingPanel() {
    GetGameObject().SetActive(false);
}

}  // namespace game
