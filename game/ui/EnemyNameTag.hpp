#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class TeamPanelScript;

// The name tag over another player's character, in its first form: what the loading sequence
// hands it after a respawn. Drawing the tag comes with its own work.
class EnemyNameTag : public engine::Component {
public:
    // Switches the tag on with the references just handed over (drawing it comes later).
    void ReInitEnemyName() { SetEnabled(true); }

    std::string currNick;
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<TeamPanelScript> teamPanelScript;
};

}  // namespace game
