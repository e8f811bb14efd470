#pragma once

#include "engine/core/Layers.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

// Every other object on "PlacementObject": it comes after the graves, furnaces, loot bags,
// recyclers, ladders and doors in the row order.
inline constexpr StreamedKind kStreamedDeployable{
    .name = "Object",
    .matches = [](std::string_view, int layer) { return layer == engine::Layers::PlacementObject; },
    .assetKey = &AssetKeyOf<ObjectInfo>,
    .spawn = [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                std::uint32_t netId) { calls.SpawnNewObject(object, key, netId); },
};

}  // namespace game
