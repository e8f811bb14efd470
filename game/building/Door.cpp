/*
 * Gives the door preview its own overlap test and controls its animator and mesh colliders.
 * Configure stores the collider paths and Awake finds the objects, so the door can be swung and
 * its colliders enabled only after it has woken.
 */
#include "game/building/Door.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/present/anim/Animator.hpp"

namespace game {
namespace {

// A door's overlap test keeps the stairs' connection layer in.
constexpr engine::Layers::Mask kDoorMask = BuildingBlock::OverlapMask |
                                           engine::Layers::Bit(engine::Layers::StairsConnection) |
                                           engine::Layers::Bit(engine::Layers::PlayerManager);

}  // namespace

void Door::Configure(const engine::FieldReader& fields) {
    BuildingBlock::Configure(fields);
    fields.Read("doorMeshColliders", colliderPaths);
}

void Door::Awake() {
    BuildingBlock::Awake();
    _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    // Takes in all colliders of each named child; a path that finds no child adds nothing.
    for (const std::string& path : colliderPaths)
        if (engine::GameObject* child = GetGameObject().FindChild(path))
            for (engine::Collider* collider : child->GetComponents<engine::Collider>())
                _doorMeshColliders.emplace_back(collider);
}

void Door::CheckColliders() {
    // The whole result goes to Detect; no tag is filtered out here.
    Detect(OverlapAt(GetTransform().Position(), {0.2f, 1.5f, 1.5f}, kDoorMask));
}

void Door::InvertDoorState() {
    // The animator's flag is the only state used here, so calling this twice restores the first
    // position.
    if (engine::Animator* animator = _animator.Get())
        animator->SetBool(IsOpened, !animator->GetBool(IsOpened));
}

void Door::TurnOnSeparateDoorColliders() {
    // Only enables; a reference that no longer resolves is skipped.
    for (const auto& ref : _doorMeshColliders)
        if (engine::Collider* collider = ref.Get()) collider->SetEnabled(true);
}

}  // namespace game
