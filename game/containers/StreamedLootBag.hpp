/*
 * Describes loot bags to the streaming code, matched by layer and tag together.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

// Bags are announced through the general SpawnNewObject call, with no state beyond key and id.
inline constexpr StreamedKind kStreamedLootBag{
    .name = "Loot",
    .matches = [](std::string_view tag,
                  int layer) { return layer == engine::Layers::PlacementObject && tag == "Loot"; },
    .assetKey = &AssetKeyOf<GeneralLootScript>,
    .spawn = [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                std::uint32_t netId) { calls.SpawnNewObject(object, key, netId); },
};

}  // namespace game
