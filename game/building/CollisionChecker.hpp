#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class BuildingBlock;

// A preview's trigger: keeps the preview's list of the colliders it overlaps and has it test
// itself again on every contact.
class CollisionChecker : public engine::Component {
public:
    // Authored field: "isWall" (a wall's checker, which does not count stairs).
    void Configure(const engine::FieldReader& fields) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Ref<BuildingBlock> buildingBlock;  // the preview on this object or above it
    bool isWall = false;

protected:
    void Awake() override;
};

}  // namespace game
