/*
 * Tests a deployable's preview for overlaps with a box raised to its collider's centre height,
 * which Awake reads once.
 */
#include "game/building/PlacementItems.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace game {

void PlacementItems::Awake() {
    BuildingBlock::Awake();
    corners = checkCorners;
    // Without a box collider the test stays centred on the preview's own position.
    if (const auto* box = GetGameObject().GetComponent<engine::BoxCollider>())
        x1 = {0, box->Center().y, 0};
}

void PlacementItems::CheckColliders() {
    auto* box = GetGameObject().GetComponent<engine::BoxCollider>();
    if (box) box->SetEnabled(true);
    Detect(OverlapAt(GetTransform().Position() + x1, _colliderExtents * 0.5f, OverlapMask));
    if (box && IsBottomOnLayer()) box->SetEnabled(false);
}

}  // namespace game
