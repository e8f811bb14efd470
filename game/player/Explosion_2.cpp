/*
 * Casts a fixed fan of rays from a given centre and logs what each one meets, without dealing
 * damage. Start builds the directions once from raycastCount, so Explode casts no rays before
 * that, and a later change of the count has no effect by itself.
 */
#include "game/player/Explosion_2.hpp"

#include <cmath>
#include <string>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

void Explosion_2::Configure(const engine::FieldReader& fields) {
    fields.Read("explosionRadius", explosionRadius);
    fields.Read("raycastCount", raycastCount);
    int mask = 0;
    if (fields.Read("explosionLayerMask", mask))
        explosionLayerMask = static_cast<engine::Layers::Mask>(mask);
}

void Explosion_2::Start() {
    raycastDirections = GenerateRaycastDirections(raycastCount);
}

std::vector<engine::Vec3> Explosion_2::GenerateRaycastDirections(int count) {
    std::vector<engine::Vec3> directions;
    if (count <= 0) return directions;
    directions.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Even steps in the cosine give even areas on the sphere. With a count of 80, i = 0 points
        // along +z, i = 40 lies on the equator and i = 79 has a z of -0.975, just short of the far
        // pole.
        const float theta = std::acos(1.0f - 2.0f * static_cast<float>(i) / count);
        const float phi = 10.166408f * static_cast<float>(i);  // π × (1 + √5)
        directions.emplace_back(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta),
                                std::cos(theta));
    }
    return directions;
}

void Explosion_2::Explode(const engine::Vec3& explosionCenter) {
    engine::World& world = GetWorld();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    for (const engine::Vec3& direction : raycastDirections)
        if (const auto hit =
                physics.Raycast(explosionCenter, direction, explosionRadius, explosionLayerMask))
            world.GetLog().Info("Hit " + (hit->object ? hit->object->Name() : std::string()) +
                                " at distance " + std::to_string(hit->distance));
    world.GetLog().Info("Взрыв завершён!");
}

}  // namespace game
