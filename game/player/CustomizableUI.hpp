#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class RectTransform;
}

namespace game {

// A movable control of the HUD: takes the position the player stored on the layout screen each
// time it is enabled, so that switching the HUD off and on shows a new layout at once.
class CustomizableUI : public engine::Component {
public:
    // The stored position when both of its keys exist; else the control stays where it is.
    void LoadPosition();

    engine::Ref<engine::RectTransform> rectTransform;

protected:
    void Awake() override;
    void OnEnable() override { LoadPosition(); }
};

}  // namespace game
