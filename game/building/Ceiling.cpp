/*
 * Finds the ceiling preview's connection children and runs its overlap test: Configure stores the
 * paths, Awake turns them into references and CheckColliders passes the filtered overlaps to
 * Detect.
 */
#include "game/building/Ceiling.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

void Ceiling::Configure(const engine::FieldReader& fields) {
    BuildingBlock::Configure(fields);
    fields.Read("ceilingConnections", ceilingPaths);
    fields.Read("edgeConnections", edgePaths);
}

void Ceiling::Awake() {
    BuildingBlock::Awake();
    // Each path adds one entry, so an index means the same in both lists.
    for (const std::string& path : ceilingPaths)
        ceilingConnections.emplace_back(GetGameObject().FindChild(path));
    for (const std::string& path : edgePaths)
        edgeConnections.emplace_back(GetGameObject().FindChild(path));
}

void Ceiling::CheckColliders() {
    auto found = OverlapAt(GetTransform().Position() + engine::Vec3{0, 0.05f, 0},
                           {1.349f, 0.0495f, 1.349f}, OverlapMask);
    // Goes by the tag of the collider's own object; a differently tagged child of stairs stays in.
    std::erase_if(found,
                  [](engine::Collider* c) { return c->GetGameObject().CompareTag("Stairs"); });
    Detect(found);
}

}  // namespace game
