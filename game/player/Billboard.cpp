/*
 * Turns its object towards the main camera in LateUpdate, using references taken once in Start.
 */
#include "game/player/Billboard.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/player/LookRotation.hpp"

namespace game {

void Billboard::Start() {
    gameObj = &GetGameObject();
    // Without a main camera at this moment the reference stays as it was, and LateUpdate skips an
    // empty one.
    if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
        mainCamera = &camera->GetGameObject();
}

void Billboard::LateUpdate() {
    engine::GameObject* camera = mainCamera.Get();
    engine::GameObject* self = gameObj.Get();
    if (!camera || !self) return;
    engine::Transform& own = self->GetTransform();
    own.SetRotation(LookRotation(camera->GetTransform().Position() - own.Position()));
}

}  // namespace game
