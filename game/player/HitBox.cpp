/*
 * Lets weapon rays pass through a character's outer capsule and stop at its hit boxes.
 * WeaponRaycast tries the nearest hit first and walks the whole ray only when Answers rejects it.
 */
#include "game/player/HitBox.hpp"

#include <string>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

float HitBox::CoefficientOf(BodyType part) {
    return part == BodyType::Head ? 2.0f : 1.0f;
}

namespace {
// Anything off the Player layer stops the shot; on that layer only an object with a HitBox does. A
// hit without an object does not answer.
bool Answers(const engine::RaycastHit& hit) {
    return hit.object &&
           (hit.object->Layer() != engine::Layers::Player || hit.object->GetComponent<HitBox>());
}
}  // namespace

std::optional<engine::RaycastHit> HitBox::WeaponRaycast(engine::World& world,
                                                        const engine::Vec3& origin,
                                                        const engine::Vec3& direction,
                                                        float distance, engine::Layers::Mask mask) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    // The nearest hit mostly answers; only a capsule in the way needs the whole ray.
    std::optional<engine::RaycastHit> hit =
        physics.Raycast(origin, direction, distance, mask, engine::TriggerQuery::Ignore);
    if (!hit || Answers(*hit)) return hit;
    // Takes the first hit that answers, so it relies on nearest-first order. With a capsule at 10,
    // a head at 10.2 and a wall at 12, the head is returned; if the ray misses the hit boxes, the
    // wall is.
    for (const engine::RaycastHit& each :
         physics.RaycastAll(origin, direction, distance, mask, engine::TriggerQuery::Ignore))
        if (Answers(each)) return each;
    return std::nullopt;
}

void HitBox::Configure(const engine::FieldReader& fields) {
    std::string part;
    if (fields.Read("bodyType", part)) {
        // An unknown name is reported and leaves bodyType as it was.
        if (part == "Head")
            bodyType = BodyType::Head;
        else if (part == "Body")
            bodyType = BodyType::Body;
        else if (part == "Leg")
            bodyType = BodyType::Leg;
        else if (part == "Feet")
            bodyType = BodyType::Feet;
        else
            fields.Fail("bodyType", "not a body part");
    }
    fields.Read("coefficient", coefficient);
}

}  // namespace game
