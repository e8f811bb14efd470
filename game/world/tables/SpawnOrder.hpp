#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace game {

// One object the server makes from a template and spawns on the network.
struct SpawnOrder {
    std::string templateKey;
    engine::Vec3 position{0};
    engine::Quat rotation = engine::Identity();
};

}  // namespace game
