/*
 * Describes loot boxes to the streaming code, with BoxBreaker supplying the asset key.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

// The tag is ignored: every object on the BoxWithLoot layer matches.
inline constexpr StreamedKind kStreamedLootBox{
    .name = "LootBox",
    .matches = [](std::string_view, int layer) { return layer == engine::Layers::BoxWithLoot; },
    .assetKey = &AssetKeyOf<BoxBreaker>,
    .spawn = [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                std::uint32_t netId) { calls.SpawnNewLootBox(object, key, netId); },
};

}  // namespace game
