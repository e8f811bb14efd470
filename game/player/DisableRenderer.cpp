/*
 * Hides the object by switching off its own MeshRenderer at start; without one nothing happens.
 */
#include "game/player/DisableRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/render/MeshRenderer.hpp"

namespace game {

void DisableRenderer::Start() {
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(false);
}

}  // namespace game
