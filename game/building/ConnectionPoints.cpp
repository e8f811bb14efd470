/*
 * Checks a requested pose against the connection points of nearby blocks. Offers collects the
 * block colliders around the pose, resolves each to a live block record and looks up that block's
 * client template; BlockOffers then places the template's points in the world by the block's
 * transform and compares them with the pose. The first match ends the search.
 */
#include "game/building/ConnectionPoints.hpp"

#include <vector>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockInfo.hpp"

namespace game {
namespace {

constexpr engine::Layers::Mask kBlocks =
    engine::Layers::Bit(engine::Layers::Block) | engine::Layers::Bit(engine::Layers::DoorFrame);
// A point lies within this distance of its block's collider.
constexpr float kSearchRadius = 4;

bool Near(const engine::Vec3& point, const engine::Vec3& pose) {
    return glm::distance(point, pose) <= ConnectionPoints::Tolerance;
}

bool BlockOffers(const BlockInfo& block, const engine::TemplateNode& parts, int layer,
                 const engine::Vec3& pose) {
    const engine::Transform& at = block.GetTransform();
    const engine::Vec3 origin = at.Position();
    const engine::Quat turn = at.Rotation();
    for (const engine::TemplateNode& point : parts.children) {
        if (point.layer != layer) continue;
        // For a block at (10, 0, 0) turned 90 degrees about y, a point at (0, 0, 1.5) lands at
        // (11.5, 0, 0). Scale is not applied.
        const engine::Vec3 where = origin + turn * point.position;
        if (Near(where, pose)) return true;
        // The child's offset is turned by the point's own rotation first, then by the block's.
        if (!point.children.empty() &&
            Near(where + turn * (point.rotation * point.children.front().position), pose))
            return true;
    }
    return false;
}

}  // namespace

bool ConnectionPoints::Offers(engine::World& world, int layer, const engine::Vec3& pose) {
    std::vector<engine::Collider*> found(64);
    std::size_t count = 0;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    // A full buffer may have cut the result short, so the query repeats with room for 256, then
    // 1024 and so on, until a slot stays free.
    while ((count = physics.OverlapSphere(pose, kSearchRadius, found, kBlocks,
                                          engine::TriggerQuery::Ignore)) == found.size())
        found.resize(found.size() * 4);
    const engine::AssetCatalogue* catalogue = engine::Assets::Of(world).Catalogue();
    if (!catalogue) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const engine::GameObject& hit = found[i]->GetGameObject();
        const BlockInfo* block = hit.GetComponent<BlockInfo>();
        // The collider may sit on a child of the block, so the record is also looked for further
        // up.
        if (!block) block = hit.GetComponentInParent<BlockInfo>();
        // A block on its way out offers nothing, though its colliders can still be found.
        if (!block || block->willBeDestroyed || block->GetGameObject().IsDestroying()) continue;
        const engine::Template* parts = catalogue->FindTemplate(block->Definition().clientParts);
        if (parts && BlockOffers(*block, parts->root, layer, pose)) return true;
    }
    return false;
}

}  // namespace game
