#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

// A control's copy on the layout screen that follows the finger. Its object name is the HUD
// control's, so that both share one stored position.
class DraggableUI : public engine::Component, public engine::PointerHandler {
public:
    unsigned HandledPointerEvents() const override { return BeginDrag | Drag | EndDrag; }
    void OnBeginDrag(const engine::PointerEventData&) override {}
    // Follows the finger at any screen scale; there are no bounds.
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData&) override {}

    void SavePosition();
    // The stored position when both of its keys exist; else the control stays where it is.
    void LoadPosition();
    void ResetToDefault(engine::Vec2 defaultPosition);

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Canvas> canvas;  // the nearest canvas above the control

protected:
    void Awake() override;
};

}  // namespace game
