/*
 * Describes doors to the streaming code: the row matches on layer and tag, sends the lock and open
 * flags with the spawn, and applies them to the copy in showFlags.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/building/CodeLockModel.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

inline constexpr StreamedKind kStreamedDoor{
    .name = "Door",
    .matches = [](std::string_view tag,
                  int layer) { return layer == engine::Layers::PlacementObject && tag == "Door"; },
    .assetKey = &AssetKeyOf<ObjectInfo>,
    .spawn =
        [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
           std::uint32_t netId) {
            const auto* door = object.GetComponent<DoorInfo>();
            // An object without DoorInfo is sent with both flags false.
            calls.SpawnNewDoor(object, key, netId, door && door->haveCodeLock, door && door->open);
        },
    .showFlags =
        [](engine::GameObject& copy, const StreamedSpawnFlags& flags) {
            // Flags only switch things on here; a false flag leaves the copy as it is.
            if (flags.haveCodeLock) ShowCodeLock(copy, true);
            if (auto* door = copy.GetComponent<DoorInfo>(); door && flags.open) door->open = true;
        },
};

}  // namespace game
