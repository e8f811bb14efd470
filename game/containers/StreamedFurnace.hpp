/*
 * Describes furnaces to the streaming code: how to recognise one, how to announce it with its
 * burning state, and how to show that state on the copy.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/FurnaceFire.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/core/StreamedKind.hpp"

namespace game {

inline constexpr StreamedKind kStreamedFurnace{
    .name = "Furnace",
    .matches =
        [](std::string_view tag, int layer) {
            return layer == engine::Layers::PlacementObject && tag == "Furnace";
        },
    .assetKey = &AssetKeyOf<ObjectInfo>,
    .spawn =
        [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
           std::uint32_t netId) {
            // A furnace object without the script is announced as not burning.
            const auto* furnace = object.GetComponent<InFurnaceScript>();
            calls.SpawnNewFurnace(object, key, furnace && furnace->isOn, netId);
        },
    .showFlags =
        [](engine::GameObject& copy, const StreamedSpawnFlags& flags) {
            // Only lights the fire; a false flag leaves the copy as it is.
            if (flags.isOn) SetFurnaceFire(copy, true);
        },
};

}  // namespace game
