/*
 * Tests for overlaps around a point raised 1.5 above the stairs' own position.
 */
#include "game/building/StairsBlock.hpp"

#include "engine/core/Transform.hpp"

namespace game {

void StairsBlock::CheckColliders() {
    Detect(OverlapAt(GetTransform().Position() + engine::Vec3{0, 1.5f, 0}, _colliderExtents * 0.5f,
                     OverlapMask));
}

}  // namespace game
