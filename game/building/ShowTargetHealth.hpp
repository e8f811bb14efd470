#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// Phone: the block or deployable under the crosshair and its name, which the hammer's
// demolish button checks before it asks.
class ShowTargetHealth : public engine::Component {
public:
    static constexpr float ReachDistance = 10;

    engine::Ref<engine::GameObject> currentTargetObject;  // none when nothing is aimed at
    std::string targetName;                               // the name the target panel shows

    // Aims again now (each frame does).
    void Aim();

protected:
    void Update() override;
};

}  // namespace game
