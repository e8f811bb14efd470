#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BlockInfo;
class BuildingToolsScript;
class InventoryManager;

// The hammer's upgrade panel: what each step costs against what the phone's inventory holds,
// and the two buttons that ask the server for stone or metal.
class UpgradeBuildingScript : public engine::Component {
public:
    static constexpr int StonesItemId = 9;
    static constexpr int MetalFragmentsItemId = 27;

    // Authored fields: child paths "upgradeToStoneBtn", "upgradeToStoneText",
    // "upgradeToMetalBtn", "upgradeToMetalText" and "closeBtn", bound to the panel's calls.
    void Configure(const engine::FieldReader& fields) override;

    void OpenUpgradeBuildingPanel(BlockInfo& blockInfo);
    void CallUpgrade2();
    void CallUpgrade3();
    void CloseUpgradeBuildingPanel();

    engine::Ref<engine::Button> upgradeToStoneBtn;
    engine::Ref<engine::Text> upgradeToStoneText;
    engine::Ref<engine::Button> upgradeToMetalBtn;
    engine::Ref<engine::Text> upgradeToMetalText;
    engine::Ref<BuildingToolsScript> buildingToolsScript;
    engine::Ref<InventoryManager> inventoryManager;
    std::string blStr = "#upgrade blocked";
    engine::Ref<BlockInfo> currentBlock;

protected:
    void Awake() override;

private:
    int Held(int itemId) const;
    void CallUpgrade(int level);

    std::string stoneBtnPath, stoneTextPath, metalBtnPath, metalTextPath, closeBtnPath;
};

}  // namespace game
