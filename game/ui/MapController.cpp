/*
 * Changes the local scale of a map's transform from two buttons and a slider. Awake finds the
 * parts and connects the slider, Start connects the buttons, and from then on the work happens in
 * their callbacks. The buttons step from the current scale while the slider sets it outright, so
 * moving the slider replaces what the buttons did, and the buttons leave the slider where it is.
 */
#include "game/ui/MapController.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Slider.hpp"

namespace game {

void MapController::Configure(const engine::FieldReader& fields) {
    fields.Read("mapTransform", paths.mapTransform);
    fields.Read("zoomSlider", paths.zoomSlider);
    fields.Read("zoomInButton", paths.zoomInButton);
    fields.Read("zoomOutButton", paths.zoomOutButton);
    fields.Read("zoomSpeed", zoomSpeed);
}

void MapController::Awake() {
    engine::GameObject& self = GetGameObject();
    mapTransform = self.FindChildComponent<engine::RectTransform>(paths.mapTransform);
    zoomSlider = self.FindChildComponent<engine::Slider>(paths.zoomSlider);
    zoomInButton = self.FindChildComponent<engine::Button>(paths.zoomInButton);
    zoomOutButton = self.FindChildComponent<engine::Button>(paths.zoomOutButton);
    // The listener holds a Ref and tests it, so an event that arrives after this component is gone
    // does nothing.
    if (engine::Slider* slider = zoomSlider.Get())
        slider->onValueChanged.AddListener([self = engine::Ref<MapController>(this)](float) {
            if (self) self->OnZoomSliderChanged();
        });
}

void MapController::Start() {
    const engine::Ref<MapController> self(this);
    if (engine::Button* button = zoomInButton.Get())
        button->onClick.AddListener([self] {
            if (self) self->ZoomIn();
        });
    if (engine::Button* button = zoomOutButton.Get())
        button->onClick.AddListener([self] {
            if (self) self->ZoomOut();
        });
}

void MapController::ZoomIn() {
    if (engine::RectTransform* map = mapTransform.Get()) {
        engine::Transform& t = map->GetGameObject().GetTransform();
        // Adds the same amount to each axis and has no upper bound: from 1 with the default speed,
        // the scale goes to 1.5, then 2.
        t.SetLocalScale(t.LocalScale() + zoomSpeed);
    }
}

void MapController::ZoomOut() {
    engine::RectTransform* map = mapTransform.Get();
    if (!map) return;
    engine::Transform& t = map->GetGameObject().GetTransform();
    const engine::Vec3 scale = t.LocalScale();
    // One axis at its minimum stops the step for all three. Otherwise a step that would go too far
    // is cut at the minimum: from 1.2 with a speed of 0.5, the result 0.7 is raised to 1.
    if (scale.x <= minScale.x || scale.y <= minScale.y || scale.z <= minScale.z) return;
    t.SetLocalScale(glm::max(scale - zoomSpeed, minScale));
}

// Here zoomSpeed is a factor, not a step: a slider value of 4 with a speed of 0.5 sets each axis
// to 2, whatever the scale was before.
void MapController::OnZoomSliderChanged() {
    engine::RectTransform* map = mapTransform.Get();
    const engine::Slider* slider = zoomSlider.Get();
    if (map && slider)
        map->GetGameObject().GetTransform().SetLocalScale(
            engine::Vec3(slider->Value() * zoomSpeed));
}

}  // namespace game
