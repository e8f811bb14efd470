#include "game/building/ConnectionPoints.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ConnectionChecker.hpp"

namespace game {
namespace {

constexpr engine::Layers::Mask kBlocks =
    engine::Layers::Bit(engine::Layers::Block) | engine::Layers::Bit(engine::Layers::DoorFrame);
// A point lies within this distance of its block's collider.
constexpr float kSearchRadius = 4;

bool OnConnectionLayer(int layer) {
    return layer >= engine::Layers::BaseConnection && layer <= engine::Layers::StairsConnection;
}

bool Near(const engine::GameObject& object, const engine::Vec3& pose) {
    return glm::distance(object.GetTransform().Position(), pose) <= ConnectionPoints::Tolerance;
}

}  // namespace

bool ConnectionPoints::IsPoint(const engine::GameObject& child) {
    return OnConnectionLayer(child.Layer()) && !child.GetComponent<ConnectionChecker>();
}

bool ConnectionPoints::Offers(engine::World& world, int layer, const engine::Vec3& pose) {
    std::vector<engine::Collider*> found(64);
    std::size_t count = 0;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    while ((count = physics.OverlapSphere(pose, kSearchRadius, found, kBlocks,
                                          engine::TriggerQuery::Ignore)) == found.size())
        found.resize(found.size() * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::GameObject& hit = found[i]->GetGameObject();
        const BlockInfo* block = hit.GetComponent<BlockInfo>();
        if (!block) block = hit.GetComponentInParent<BlockInfo>();
        if (!block || block->willBeDestroyed || block->GetGameObject().IsDestroying()) continue;
        for (const engine::GameObject* point : block->GetGameObject().GetTransform().Children())
            if (point->Layer() == layer && IsPoint(*point) &&
                (Near(*point, pose) || (point->ChildCount() && Near(*point->Child(0), pose))))
                return true;
    }
    return false;
}

void ConnectionPoints::DropColliders(engine::GameObject& block) {
    engine::World& world = block.GetWorld();
    for (engine::GameObject* point : block.GetTransform().Children())
        if (IsPoint(*point))
            for (engine::Collider* collider : point->GetComponents<engine::Collider>())
                world.Destroy(collider);
}

}  // namespace game
