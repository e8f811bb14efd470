/*
 * Resolves the connection points' paths to child objects at Awake, so they can be switched on
 * later without another search, and tests one box for obstacles.
 */
#include "game/building/Foundation.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

void Foundation::Configure(const engine::FieldReader& fields) {
    BuildingBlock::Configure(fields);
    fields.Read("foundationConnections", foundationPaths);
    fields.Read("edgeConnections", edgePaths);
}

void Foundation::Awake() {
    BuildingBlock::Awake();
    for (const std::string& path : foundationPaths)
        foundationConnections.emplace_back(GetGameObject().FindChild(path));
    for (const std::string& path : edgePaths)
        edgeConnections.emplace_back(GetGameObject().FindChild(path));
}

void Foundation::CheckColliders() {
    // The box is centred 0.75 below the transform: a foundation at height 2 is tested around 1.25.
    Detect(OverlapAt(GetTransform().Position() - engine::Vec3{0, 0.75f, 0}, _colliderExtents,
                     OverlapMask));
}

void Foundation::TurnOnConnections() {
    for (auto* list : {&foundationConnections, &edgeConnections})
        for (const auto& point : *list)
            if (engine::GameObject* object = point.Get()) object->SetActive(true);
}

}  // namespace game
