#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

// A developer respawn button: with its toggle on, moves the character to one of three fixed
// points (off the play map). Nothing in play calls it.
class RespawnScript : public engine::Component {
public:
    void RespawnPlayer();

    engine::Ref<engine::Toggle> toggleOnRandomPoint;
    engine::Ref<engine::GameObject> player;  // the character
    std::array<engine::Vec3, 3> points{engine::Vec3(280, 76, 475), engine::Vec3(312, 74, 490),
                                       engine::Vec3(288, 78, 455)};
};

}  // namespace game
