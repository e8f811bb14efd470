#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/core/InterfaceSlot.hpp"

namespace game {

// The hub's thrown and shot objects, which the inventory makes when a throw is paid for and the
// character's relays show: the hub sits above both, so they reach them through this.
class ThrowSpawns : public InterfaceSlot<ThrowSpawns> {
public:
    virtual ~ThrowSpawns() = default;
    // A grenade flying along the path.
    virtual void SpawnGrenade(const PointList& trajectoryPoints) = 0;
    // A satchel charge: on the server put at the path's end and stuck to `targetObjectNetId` (0
    // and 1 name none),
    // on a client flying along the path.
    // An arrow's visual along the path, and a bullet's tracer from the muzzle to its end.
    virtual void SpawnArrow(const PointList& trajectory) = 0;
    virtual void SpawnBullet(const engine::Vec3& startPos, const engine::Vec3& direction,
                             const engine::Vec3& hitPos) = 0;
    virtual void SpawnExplosive(const PointList& trajectoryPoints, const engine::Quat& _rotation,
                                std::uint32_t targetObjectNetId) = 0;
};

}  // namespace game
