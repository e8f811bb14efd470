/*
 * Turns a body about the vertical axis by blending flattened directions, so that pitch and roll
 * never enter the result.
 */
#include "game/player/BodyTurn.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"

namespace game {

using engine::Vec3;

Vec3 FlatDirection(const Vec3& v) {
    const Vec3 flat(v.x, 0, v.z);
    const float length = glm::length(flat);
    return length < 0.00001f ? Vec3(0) : flat / length;
}

void TurnForwardToward(engine::Transform& body, const Vec3& direction, float t) {
    const Vec3 wanted = FlatDirection(direction);
    if (wanted == Vec3(0)) return;
    const Vec3 forward = FlatDirection(body.Forward());
    // A body facing straight up or down has no horizontal forward, so it takes the wanted
    // direction at once.
    const Vec3 next = forward == Vec3(0) ? wanted : FlatDirection(glm::mix(forward, wanted, t));
    // Exactly opposite directions mix to nothing; the body then keeps its facing this frame.
    if (next == Vec3(0)) return;
    // Yaw 0 faces +z; a direction of (1, 0, 0) gives 90°.
    const float yawRadians = std::atan2(next.x, next.z);
    body.SetRotation(glm::angleAxis(yawRadians, Vec3(0, 1, 0)));
}

}  // namespace game
