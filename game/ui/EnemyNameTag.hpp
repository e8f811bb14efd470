#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Camera;
class Canvas;
class World;
}  // namespace engine

namespace game {

class TeamPanelScript;

// The name tag over another player's character, in its first form: what the loading sequence
// hands it after a respawn. Drawing the tag comes with its own work; until then a tag counts as
// created once it exists on a phone.
class EnemyNameTag : public engine::Component {
public:
    // Where a world's tags report that they came and went: the world's hub keeps the list of
    // live tags and sets these when it wakes.
    struct Registry {
        std::function<void(EnemyNameTag&)> added;
        std::function<void(EnemyNameTag&)> removed;
    };
    static Registry& RegistryOf(engine::World& world);

    // Switches the tag on with the references just handed over (drawing it comes later).
    void ReInitEnemyName() { SetEnabled(true); }

    std::string currNick;
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<TeamPanelScript> teamPanelScript;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
