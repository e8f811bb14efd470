// Look of the owner's character: touch drags turn the camera target, gun recoil kicks it, and
// the compass strip follows the camera's yaw.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/core/LookSensitivity.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

using engine::Vec3;

// Gives the turn from the starting heading as a fraction of a circle. With a start of 90, a yaw of
// 270 gives 0.5, and a yaw of 10 gives -0.22, which wraps to 0.78. It wraps just once, so the two
// angles must lie within two turns of each other; UpdateCompass passes a yaw from 0 to 360.
float MobileCharacterController::CompassOffset(float cameraYawDegrees, float initial) {
    float u = (cameraYawDegrees - initial) / 360;
    if (u < 0)
        u += 1;
    else if (u > 1)
        u -= 1;
    return u;
}

bool MobileCharacterController::IsPointerOverUIObject(engine::Vec2 screenPosition) const {
    return engine::Presentation::Of(GetWorld()).GetUi().IsPointerOverUi(screenPosition);
}

// Without a settings object the current rotationSpeed stays as it is.
void MobileCharacterController::ApplySensitivity() {
    if (const LookSensitivity* settings = LookSensitivity::Of(GetWorld()))
        rotationSpeed = settings->Sensitivity();
}

// Adds one shot's kick to whatever is left of earlier ones; CameraRotation then spends it over the
// next frames. The shotgun's extra degree is added before aiming scales the sum: a vertical recoil
// of 2 becomes 3, then 1.8. Aiming does not reduce the sideways kick.
void MobileCharacterController::ApplyRecoil() {
    const MCAdditionController* addition = mCAdditionController.Get();
    targetRecoilX = GetWorld().GetRandom().Range(-recoilHorizontal, recoilHorizontal);
    targetRecoilY = recoilVertical;
    if (addition && addition->heldModelName == "DoubleBarrelShotgun") targetRecoilY += 1;
    if (addition && addition->aim) targetRecoilY *= 0.6f;
    currentRecoilX += targetRecoilX;
    currentRecoilY += targetRecoilY;
}

// Whether a finger may turn the view is decided once, when it touches down, and remembered under
// its id. A drag that starts on a control and slides off it therefore stays ignored, and one that
// starts on open screen keeps working across controls.
void MobileCharacterController::TouchLook() {
    engine::Presentation& presentation = engine::Presentation::Of(GetWorld());
    const MCAdditionController* addition = mCAdditionController.Get();
    const float factor = LookFactor(addition && addition->aim);
    for (const engine::Touch& touch : presentation.GetInput().Touches()) {
        switch (touch.phase) {
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // Forgotten on release, so a later touch that reuses the id is judged afresh.
                touchDictionary.erase(touch.fingerId);
                break;
            case engine::TouchPhase::Began: {
                // Drags from the hit button still look around, so the player can aim while
                // holding it; drags from any other control do not.
                const engine::GameObject* selected = presentation.GetUi().CurrentSelected();
                touchDictionary[touch.fingerId] = (selected && selected->Name() == "Hit") ||
                                                  !IsPointerOverUIObject(touch.position);
                break;
            }
            case engine::TouchPhase::Moved: {
                auto found = touchDictionary.find(touch.fingerId);
                // A finger whose start was not seen has no entry and is ignored.
                if (found == touchDictionary.end() || !found->second) break;
                yaw += touch.deltaPosition.x * rotationSpeed * factor;
                pitch = std::clamp(pitch - touch.deltaPosition.y * rotationSpeed * factor, minPitch,
                                   maxPitch);
                break;
            }
            case engine::TouchPhase::Stationary:
                break;
        }
    }
}

// The remaining recoil is faded first and then added to the angles, every frame, so one kick is
// spread out. With a fade of 0.5, a kick of 2 adds 1, then 0.5, then 0.25. The fade is capped at
// 1, so a long frame uses the recoil up instead of reversing it.
void MobileCharacterController::CameraRotation() {
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    const float fade = std::clamp(recoilRecoverySpeed * dt, 0.0f, 1.0f);
    currentRecoilX -= currentRecoilX * fade;
    currentRecoilY -= currentRecoilY * fade;
    TouchLook();
    // Recoil may push the pitch past its limits until the next drag.
    pitch -= currentRecoilY;
    yaw += currentRecoilX;
    _followTargetPitch = pitch;
    _followTargetYaw = yaw;
    if (engine::GameObject* target = FollowCameraTarget.Get())
        target->GetTransform().SetRotation(engine::EulerDegrees(pitch, yaw, 0));
}

void MobileCharacterController::UpdateCompass() {
    engine::Image* compass = compassImage.Get();
    engine::GameObject* camera = mainCamera.Get();
    if (!compass || !camera) return;
    const Vec3 forward = camera->GetTransform().Forward();
    // Measured from +z towards +x. The result runs from -180 to 180, so negative angles are
    // shifted: facing -x gives -90, which becomes 270.
    float cameraYaw = glm::degrees(std::atan2(forward.x, forward.z));
    if (cameraYaw < 0) cameraYaw += 360;
    compass->uvRect.x = CompassOffset(cameraYaw, initialDegree);
}

}  // namespace game
