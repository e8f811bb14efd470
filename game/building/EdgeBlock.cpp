/*
 * Resolves the wall's ceiling points once at Awake and rebuilds its obstacle list from two overlap
 * boxes on request.
 */
#include "game/building/EdgeBlock.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

void EdgeBlock::Configure(const engine::FieldReader& fields) {
    BuildingBlock::Configure(fields);
    fields.Read("ceilingConnections", ceilingPaths);
}

void EdgeBlock::Awake() {
    BuildingBlock::Awake();
    for (const std::string& path : ceilingPaths)
        ceilingConnections.emplace_back(GetGameObject().FindChild(path));
}

void EdgeBlock::CheckColliders() {
    const engine::Vec3 centre = GetTransform().Position() + engine::Vec3{0, 1.5f, 0};
    auto found = OverlapAt(centre, {1.329f, 1.449f, 0.149f}, OverlapMask);
    // Stairs are dropped before the ground is added, so this filter touches the first box only.
    std::erase_if(found,
                  [](engine::Collider* c) { return c->GetGameObject().CompareTag("Stairs"); });
    for (engine::Collider* ground :
         OverlapAt(centre, {1.5f, 1.5f, 0.15f}, engine::Layers::Bit(engine::Layers::Terrain)))
        found.push_back(ground);
    // Both results go in together, in one call, as a single set of obstacles.
    Detect(found);
}

}  // namespace game
