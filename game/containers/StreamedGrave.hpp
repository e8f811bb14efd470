/*
 * Describes graves to the streaming code, which recognises them by layer and tag and announces
 * them without extra state.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

inline constexpr StreamedKind kStreamedGrave{
    .name = "Grave",
    .matches =
        [](std::string_view tag, int layer) {
            // The tag to match is "DeadBody", not the kind's name.
            return layer == engine::Layers::PlacementObject && tag == "DeadBody";
        },
    .assetKey = &AssetKeyOf<GraveLootScript>,
    .spawn = [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                std::uint32_t netId) { calls.SpawnNewGrave(object, key, netId); },
};

}  // namespace game
