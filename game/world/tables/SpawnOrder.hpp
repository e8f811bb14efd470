#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace game {

// One object the server makes from a template and spawns on the network. Only the kinds the
// networking layer shows to every client (recyclers among the start objects) are shown by it;
// everything else reaches clients through the players' own streaming.
struct SpawnOrder {
    std::string templateKey;
    engine::Vec3 position{0};
    engine::Quat rotation = engine::Identity();
    bool shownByLayer = false;
};

}  // namespace game
