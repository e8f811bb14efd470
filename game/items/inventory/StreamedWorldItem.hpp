/*
 * Tells the streaming code how to handle world items: which tag marks them, how to spawn one for a
 * client and how to apply its flags. Amount and active skin name are read from the Item when
 * spawning and written onto the copy's Item by showFlags.
 */
#pragma once

#include "engine/core/Layers.hpp"
#include "game/core/StreamedKind.hpp"
#include "game/items/inventory/Item.hpp"

namespace game {

inline constexpr StreamedKind kStreamedWorldItem{
    .name = "Item",
    .matches = [](std::string_view tag, int) { return tag == "ItemPickup"; },
    .assetKey = &AssetKeyOf<Item>,
    .spawn =
        [](StreamSpawnCalls& calls, const engine::GameObject& object, const std::string& key,
           std::uint32_t netId) {
            // The tagged object must itself carry an Item.
            const auto* item = object.GetComponent<Item>();
            calls.SpawnNewItem(object, key, item->amount, item->activeSkinName, netId);
        },
    .showFlags =
        [](engine::GameObject& copy, const StreamedSpawnFlags& flags) {
            if (auto* item = copy.GetComponent<Item>()) {
                item->amount = flags.amount;
                item->activeSkinName = flags.activeSkinName;
            }
        },
};

}  // namespace game
