#include "game/player/RespawnScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

void RespawnScript::RespawnPlayer() {
    engine::Toggle* toggle = toggleOnRandomPoint.Get();
    engine::GameObject* body = player.Get();
    if (!toggle || !toggle->IsOn() || !body) return;
    engine::World& world = GetWorld();
    world.GetLog().Info("success");
    const int pick = world.GetRandom().Range(0, static_cast<int>(points.size()));
    // The controller is off while the body is moved, so that it does not fight the move.
    auto* controller = body->GetComponent<MobileCharacterController>();
    if (controller) controller->SetEnabled(false);
    body->GetTransform().SetPosition(points[static_cast<std::size_t>(pick)]);
    if (controller) controller->SetEnabled(true);
}

}  // namespace game
