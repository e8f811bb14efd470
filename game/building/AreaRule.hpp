#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class World;
}

namespace game {

// Whose land a point is, for one account (server): a cabinet or a block of another account
// within `Radius` that has not authorised it makes it an enemy's; its own or an authorising
// cabinet nearby makes it its own, and so does one of its blocks within `OwnBlockRadius`.
class AreaRule {
public:
    enum class Answer { Free, Mine, Enemy };

    static constexpr float Radius = 26;
    static constexpr float OwnBlockRadius = 2;

    static Answer Judge(engine::World& world, const std::string& account,
                        const engine::Vec3& point);
};

}  // namespace game
