/*
 * Routes one finger's movement, or the mouse axes, into a camera's pan and tilt. Start chooses the
 * source, pressing stores the finger's id, and Update looks up that touch while the press lasts.
 * The camera reference must be set before Start for the axes to be prepared.
 */
#include "game/player/CameraControllerPanel.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "game/player/LookCamera.hpp"

namespace game {

void CameraControllerPanel::Configure(const engine::FieldReader& fields) {
    fields.Read("isMobile", isMobile);
    fields.Read("sensitivity", sensitivity);
}

void CameraControllerPanel::Start() {
    LookCamera* camera = lookCamera.Get();
    if (!camera) return;
    for (LookCamera::Axis* axis : {&camera->panAxis, &camera->tiltAxis}) {
        if (isMobile) {
            axis->maxSpeed = sensitivity;
            // With no axis name set, the values come from Update's writes.
            axis->inputAxisName.clear();
        }
    }
    if (!isMobile) {
        camera->panAxis.inputAxisName = "Mouse X";
        camera->tiltAxis.inputAxisName = "Mouse Y";
    }
}

void CameraControllerPanel::OnPointerDown(const engine::PointerEventData& event) {
    fingerId = event.pointerId;
    pressed = true;
}

void CameraControllerPanel::OnPointerUp(const engine::PointerEventData&) {
    pressed = false;
    // Update stops writing once the press ends, so the last movement has to be cleared here.
    if (LookCamera* camera = lookCamera.Get())
        camera->panAxis.inputAxisValue = camera->tiltAxis.inputAxisValue = 0;
}

void CameraControllerPanel::Update() {
    LookCamera* camera = lookCamera.Get();
    if (!pressed || !camera) return;
    const engine::Touch* touch =
        engine::Presentation::Of(GetWorld()).GetInput().FindTouch(fingerId);
    if (!touch) return;
    if (touch->phase == engine::TouchPhase::Moved) {
        camera->tiltAxis.inputAxisValue = touch->deltaPosition.y;
        camera->panAxis.inputAxisValue = touch->deltaPosition.x;
    } else if (touch->phase == engine::TouchPhase::Stationary) {
        // A finger held still must write zero, or its previous delta would remain in the axes.
        camera->tiltAxis.inputAxisValue = camera->panAxis.inputAxisValue = 0;
    }
}

}  // namespace game
