#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/ui/UIPositionData.hpp"

namespace engine {
class Button;
}

namespace game {

class DraggableUI;

// The control layout screen: a draggable copy of each movable HUD control, saved to or reset
// from the authored defaults by the player. Child paths name the copies and buttons:
//   {"type": "LoadUIPositions", "draggableElements": ["Joystick", ...],
//    "defaultPositions": [{"uiElementName": "Joystick", "position": [160, 160]}, ...],
//    "saveButton": "Save", "resetButton": "Reset", "closeButton": "Close"}
class LoadUIPositions : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    // Stores every copy's place; in the world the HUD shows it at once.
    void SaveUiPositions();
    // Every copy back to its default place; nothing is stored until the player saves.
    void ResetPositions();
    // Authoring: the copies' current places become the defaults.
    void SaveDefaultPositionsEditor();
    void LoadDefaultPositionsEditor();

    std::vector<engine::Ref<DraggableUI>> draggableElements;
    std::vector<UIPositionData> defaultPositions;
    engine::Ref<engine::Button> saveButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Button> closeButton;

protected:
    void Awake() override;
    void OnEnable() override { LoadPositions(); }
    void Start() override { LoadPositions(); }

private:
    void LoadPositions();

    std::vector<std::string> elementPaths;
    std::string saveButtonPath;
    std::string resetButtonPath;
    std::string closeButtonPath;
};

}  // namespace game
