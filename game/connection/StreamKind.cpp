#include "game/connection/StreamKind.hpp"

#include "engine/core/Layers.hpp"

namespace game {

StreamKind StreamKindOf(std::string_view tag, int layer) {
    using engine::Layers;
    if (tag == "Base" || tag == "Wall" || tag == "DoorFrame" || tag == "Ceiling" || tag == "Stairs")
        return StreamKind::Block;
    if (layer == Layers::PlacementObject) {
        if (tag == "DeadBody") return StreamKind::Grave;
        if (tag == "Furnace") return StreamKind::Furnace;
        if (tag == "Loot") return StreamKind::Loot;
        if (tag == "Recycler") return StreamKind::Recycler;
        if (tag == "Ladder") return StreamKind::Ladder;
        if (tag == "Door") return StreamKind::Door;
        return StreamKind::Object;
    }
    if (tag == "ItemPickup") return StreamKind::Item;
    if (layer == Layers::Bush) return StreamKind::Bush;
    if (layer == Layers::BoxWithLoot) return StreamKind::LootBox;
    return StreamKind::None;
}

}  // namespace game
