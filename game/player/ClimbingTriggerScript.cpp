/*
 * Tells a character which ladder it is at while it is inside this trigger, by setting its ladder
 * target and climbing flag on entry and clearing both on exit. Colliders outside the IgnoreRaycast
 * layer are ignored.
 */
#include "game/player/ClimbingTriggerScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

namespace {
MobileCharacterController* OwnCharacter(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != engine::Layers::IgnoreRaycast) return nullptr;
    return object.GetComponent<MobileCharacterController>();
}
}  // namespace

void ClimbingTriggerScript::OnTriggerEnter(engine::Collider& other) {
    MobileCharacterController* character = OwnCharacter(other);
    if (!character) return;
    mobileCharacterController = character;
    character->targetLadderTransform = &GetGameObject();
    character->SetCl(true);
    GetWorld().GetLog().Info("Player in zone");
}

void ClimbingTriggerScript::OnTriggerExit(engine::Collider& other) {
    if (!OwnCharacter(other)) return;
    MobileCharacterController* character = mobileCharacterController.Get();
    // Where two ladder zones overlap, entering the second replaces the target. Leaving the first
    // then finds another ladder here and must not clear it.
    if (!character || character->targetLadderTransform.Get() != &GetGameObject()) return;
    character->targetLadderTransform = nullptr;
    character->SetCl(false);
    GetWorld().GetLog().Info("Player out zone");
}

}  // namespace game
