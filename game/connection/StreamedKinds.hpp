#pragma once

#include <span>
#include <string_view>

#include "game/core/StreamedKind.hpp"

namespace game {

// The kinds world streaming sends, in their first-match row order: blocks by tag; deployables on
// "PlacementObject" by tag (graves, furnaces, loot bags, recyclers, ladders, doors, any other);
// world items by tag; bushes and loot boxes by layer. Each kind registers itself next to its
// record component; adding one adds its file and its place in this order.
std::span<const StreamedKind* const> StreamedKinds();

// The first kind that matches; null when the object is not streamed.
const StreamedKind* StreamedKindOf(std::string_view tag, int layer);

}  // namespace game
