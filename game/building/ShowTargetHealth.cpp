#include "game/building/ShowTargetHealth.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ObjectInfo.hpp"

namespace game {
namespace {

constexpr engine::Layers::Mask kTargets = engine::Layers::Bit(engine::Layers::Block) |
                                          engine::Layers::Bit(engine::Layers::DoorFrame) |
                                          engine::Layers::Bit(engine::Layers::PlacementObject);

// The record's object: a door frame's inner collider belongs to the frame.
engine::GameObject* Record(engine::GameObject* hit) {
    for (engine::GameObject* at = hit; at; at = at->GetTransform().Parent())
        if (at->GetComponent<BlockInfo>() || at->GetComponent<ObjectInfo>()) return at;
    return nullptr;
}

}  // namespace

void ShowTargetHealth::Update() {
    Aim();
}

void ShowTargetHealth::Aim() {
    engine::World& world = GetWorld();
    currentTargetObject = nullptr;
    targetName.clear();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return;
    const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    const engine::Ray ray =
        camera->ScreenPointToRay(engine::Vec2(screen.Width() / 2, screen.Height() / 2));
    const auto hit = engine::PhysicsWorld::Of(world).Raycast(
        ray.origin, ray.direction, ReachDistance, kTargets, engine::TriggerQuery::Ignore);
    engine::GameObject* target = hit ? Record(hit->object) : nullptr;
    if (!target) return;
    currentTargetObject = target;
    if (const BlockInfo* block = target->GetComponent<BlockInfo>())
        targetName = block->buildingName;
    else
        targetName = target->GetComponent<ObjectInfo>()->objectName;
}

}  // namespace game
