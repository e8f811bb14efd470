/*
 * Tells the object streaming how to treat bushes. An object is recognised by its layer alone, the
 * spawn call carries its gathered flag, and a copy spawned during the cool-down starts hidden.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/core/StreamedKind.hpp"
#include "game/world/nodes/ResourceBush.hpp"

namespace game {

inline constexpr StreamedKind kStreamedBush{
    .name = "Bush",
    .matches = [](std::string_view, int layer) { return layer == engine::Layers::Bush; },
    .assetKey = &AssetKeyOf<ResourceBush>,
    .spawn =
        [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
           std::uint32_t netId) {
            // The object must carry a ResourceBush, since the flag is read straight from it.
            calls.SpawnNewBush(object, key, object.GetComponent<ResourceBush>()->gethered, netId);
        },
    .showFlags =
        [](engine::GameObject& copy, const StreamedSpawnFlags& flags) {
            if (flags.onCoolDown) copy.SetActive(false);
        },
};

}  // namespace game
