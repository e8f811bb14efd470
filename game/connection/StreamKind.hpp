#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// What world streaming sends for an object entering a player's volume, by its tag and physics
// layer, first match wins: blocks by tag; deployables on "PlacementObject" by tag (graves,
// furnaces, loot bags, recyclers, ladders, doors, any other); world items by tag; bushes and
// loot boxes by layer; anything else is not streamed.
enum class StreamKind {
    None,
    Block,
    Grave,
    Furnace,
    Loot,
    Recycler,  // joins the streamed set, but nothing is sent: the networking layer shows it
    Ladder,
    Door,
    Object,
    Item,
    Bush,
    LootBox,
};

StreamKind StreamKindOf(std::string_view tag, int layer);

// The asset key a streamed object of `kind` is sent under: the one its kind's record component
// carries; null when the object lacks that component.
const std::string* StreamedAssetKey(StreamKind kind, const engine::GameObject& object);

}  // namespace game
