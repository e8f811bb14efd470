#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BuildingSystem;
class InventorySlot;

// The build panel on the phone: a touch on one of its cells (each holding a block item whose
// usage template is a block preview) chooses that block, and the build button places it.
class BuildPanelScript : public engine::Component {
public:
    static constexpr double PlaceDelaySeconds = 0.06;

    // Authored fields: "hudCanvas" and "hudTemplates" (the HUD pieces made into that child on a
    // phone), child paths "BuildParent", "hitBtn", "buildBtn", "openBtn", "closeBtn" and
    // "quickSlots", and "cellItems" (the block items of the cells, by name, in cell order).
    void Configure(const engine::FieldReader& fields) override;

    void ShowBuildPanel();
    void HideBuildingBlock();
    void PlaceBuild();
    void ShowBuildingBlock();

    engine::Ref<engine::GameObject> BuildParent;  // its children are the cells
    engine::Ref<engine::GameObject> hitBtn;
    engine::Ref<engine::GameObject> buildBtn;
    std::vector<engine::Ref<engine::GameObject>> quickSlots;
    engine::Ref<BuildingSystem> buildingSystem;
    engine::Ref<InventorySlot> currentSlot;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine PlaceLater();
    void ShowQuickSlots(bool on);
    // The open and close buttons swap the panel with the button that opens it.
    void OpenPanel(bool open);

    std::string hudCanvas, parentPath, hitPath, buildPath, openPath, closePath;
    std::vector<std::string> hudTemplates, quickSlotPaths, cellItems;
    engine::Ref<engine::GameObject> openBtn, closeBtn;
};

}  // namespace game
