#pragma once

#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class World;
}

namespace game {

class BuildingAreaScript;

// The server's cabinets around a point, from their registry instead of a physics query over
// every collider of the world: a cabinet counts when its object is tagged "Cabinet" and one of
// its own colliders on `mask` touches the sphere. Ordered by object id, as the physics orders.
class CabinetSearch {
public:
    static std::vector<BuildingAreaScript*> Touching(engine::World& world,
                                                     const engine::Vec3& centre, float radius,
                                                     engine::Layers::Mask mask,
                                                     engine::TriggerQuery triggers);
};

}  // namespace game
