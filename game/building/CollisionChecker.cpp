/*
 * Feeds trigger contacts into the owning preview's detectedColliders: entering lists a collider
 * once, leaving takes it out, and the preview then tests again whether it can be placed.
 */
#include "game/building/CollisionChecker.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BuildingBlock.hpp"

namespace game {

void CollisionChecker::Configure(const engine::FieldReader& fields) {
    fields.Read("isWall", isWall);
}

void CollisionChecker::Awake() {
    // A reference set before waking is kept; the search only fills an empty one.
    if (!buildingBlock) buildingBlock = GetGameObject().GetComponentInParent<BuildingBlock>();
}

void CollisionChecker::OnTriggerEnter(engine::Collider& other) {
    BuildingBlock* block = buildingBlock.Get();
    if (!block || !block->InTheWay(other)) return;
    auto& detected = block->detectedColliders;
    const bool listed = std::find(detected.begin(), detected.end(), &other) != detected.end();
    // A repeated collider, or stairs at a wall, is only kept off the list; the test below still
    // runs.
    if (!listed && !(isWall && other.GetGameObject().CompareTag("Stairs")))
        detected.emplace_back(other);
    block->CheckCanPlace();
}

// A door keeps its last colour until its next test.
void CollisionChecker::OnTriggerExit(engine::Collider& other) {
    BuildingBlock* block = buildingBlock.Get();
    if (!block) return;
    auto& detected = block->detectedColliders;
    auto found = std::find(detected.begin(), detected.end(), &other);
    // Colliders refused on entry were never listed, so their leaving causes no new test.
    if (found == detected.end()) return;
    detected.erase(found);
    if (!block->isDoor) block->CheckCanPlace();
}

}  // namespace game
