/*
 * Adds up input into two stored angles and rebuilds the local rotation from them after the frame's
 * updates. Since the angles are the source, a local rotation set elsewhere is overwritten.
 */
#include "game/player/LookCamera.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"

namespace game {

void LookCamera::Configure(const engine::FieldReader& fields) {
    fields.Read("panMaxSpeed", panAxis.maxSpeed);
    fields.Read("tiltMaxSpeed", tiltAxis.maxSpeed);
}

float LookCamera::ReadNamed(const Axis& axis) const {
    const auto& touches = engine::Presentation::Of(GetWorld()).GetInput().Touches();
    if (touches.empty()) return 0;
    if (axis.inputAxisName == "Mouse X") return touches.front().deltaPosition.x;
    if (axis.inputAxisName == "Mouse Y") return touches.front().deltaPosition.y;
    return 0;
}

void LookCamera::LateUpdate() {
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    // An axis without a name keeps the input value that other code gave it.
    for (Axis* axis : {&panAxis, &tiltAxis})
        if (!axis->inputAxisName.empty()) axis->inputAxisValue = ReadNamed(*axis);
    panAxis.value += panAxis.inputAxisValue * panAxis.maxSpeed * dt;
    // Positive input lowers the tilt. At speed 300 and a 0.02 s frame, input -1 adds 6 degrees, so
    // 68 becomes 74 and is held at 70; pan has no limit.
    tiltAxis.value = std::clamp(tiltAxis.value - tiltAxis.inputAxisValue * tiltAxis.maxSpeed * dt,
                                minTilt, maxTilt);
    GetTransform().SetLocalRotation(engine::EulerDegrees(tiltAxis.value, panAxis.value, 0));
}

}  // namespace game
