#pragma once

#include "engine/core/Layers.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

// The networking layer shows recyclers: they only join the streamed set, and nothing is sent.
inline constexpr StreamedKind kStreamedRecycler{
    .name = "Recycler",
    .matches =
        [](std::string_view tag, int layer) {
            return layer == engine::Layers::PlacementObject && tag == "Recycler";
        },
    .assetKey = nullptr,
    .spawn = nullptr,
};

}  // namespace game
