/*
 * Tests a claimed attachment target by casting a ray along the last segment of a thrown path, and
 * confirms the claimed id if the collider met belongs to that object's hierarchy.
 */
#include "game/items/inventory/ChargeTarget.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

std::uint32_t ChargeTarget::Resolve(engine::World& world, const PointList& trajectoryPoints,
                                    std::uint32_t tNetId) {
    if (tNetId == None || tNetId == NoTarget || !trajectoryPoints || trajectoryPoints->size() < 2)
        return NoTarget;
    const engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(tNetId);
    if (!identity) return NoTarget;
    const engine::Vec3 from = (*trajectoryPoints)[trajectoryPoints->size() - 2];
    const engine::Vec3 to = trajectoryPoints->back();
    const float length = glm::distance(from, to);
    // The negated comparison also refuses a NaN length, and it keeps the division below from
    // dividing by zero.
    if (!(length > 0)) return NoTarget;
    const auto hit = engine::PhysicsWorld::Of(world).Raycast(
        from, (to - from) / length, length + Extension, engine::Layers::DefaultRaycast,
        engine::TriggerQuery::Ignore);
    if (!hit || !hit->collider) return NoTarget;
    const engine::GameObject& target = identity->GetGameObject();
    // Climbs from the collider's object towards the root, so a hit on a nested child still counts
    // for the claimed object.
    for (const engine::GameObject* o = &hit->collider->GetGameObject(); o; o = o->Parent())
        if (o == &target) return tNetId;
    return NoTarget;
}

}  // namespace game
