/*
 * Describes ladders to the streaming code; its row must be tried before the general
 * PlacementObject row, which would accept a ladder too and spawn it through SpawnNewObject instead
 * of SpawnNewObjectFullRot.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

// Ladders keep their full rotation.
inline constexpr StreamedKind kStreamedLadder{
    .name = "Ladder",
    .matches =
        [](std::string_view tag, int layer) {
            return layer == engine::Layers::PlacementObject && tag == "Ladder";
        },
    .assetKey = &AssetKeyOf<ObjectInfo>,
    .spawn = [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                std::uint32_t netId) { calls.SpawnNewObjectFullRot(object, key, netId); },
};

}  // namespace game
