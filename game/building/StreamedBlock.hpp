/*
 * Describes building blocks to the streaming code as one row: matched by tag alone, keyed through
 * BlockInfo and sent with SpawnNewBlock.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

// Blocks are streamed by tag, whatever their layer.
inline constexpr StreamedKind kStreamedBlock{
    .name = "Block",
    .matches =
        [](std::string_view tag, int) {
            // A block with a tag outside this list is not matched by this row.
            return tag == "Base" || tag == "Wall" || tag == "DoorFrame" || tag == "Ceiling" ||
                   tag == "Stairs";
        },
    .assetKey = &AssetKeyOf<BlockInfo>,
    .spawn = [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
                std::uint32_t netId) { calls.SpawnNewBlock(object, key, netId); },
};

}  // namespace game
