#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class Transform;
}

namespace game {

// Horizontal part of `v`, normalised; zero when shorter than 0.00001.
engine::Vec3 FlatDirection(const engine::Vec3& v);

// Moves an upright body's forward axis toward the horizontal `direction` by the fraction `t`
// (0..1) of the way, keeping the body upright.
void TurnForwardToward(engine::Transform& body, const engine::Vec3& direction, float t);

}  // namespace game
