/*
 * Keeps `detectedColliders` in step with trigger events and has the placement verdict redone after
 * each change to the list.
 */
#include "game/building/Foundation_triangle.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

void Foundation_triangle::OnTriggerEnter(engine::Collider& other) {
    GetWorld().GetLog().Info("Touched object: " + other.GetGameObject().Name());
    // A collider is listed once however often it enters, so a single exit is enough to clear it.
    if (InTheWay(other) && std::find(detectedColliders.begin(), detectedColliders.end(), &other) ==
                               detectedColliders.end()) {
        detectedColliders.emplace_back(other);
        CheckCanPlace();
    }
}

void Foundation_triangle::OnTriggerExit(engine::Collider& other) {
    GetWorld().GetLog().Info("Stopped touching object: " + other.GetGameObject().Name());
    auto found = std::find(detectedColliders.begin(), detectedColliders.end(), &other);
    // Colliders that were not taken on entry end here, without a new verdict.
    if (found == detectedColliders.end()) return;
    detectedColliders.erase(found);
    CheckCanPlace();
}

}  // namespace game
