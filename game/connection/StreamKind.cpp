/*
 * Sorts a world object into a streaming kind from its tag and layer, and finds the asset key that
 * kind is sent under. The two steps are separate: the key lookup takes the kind as given and reads
 * one record component for it, so callers should pass the kind they got for that same object.
 */
#include "game/connection/StreamKind.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/items/Item.hpp"
#include "game/world/ResourceBush.hpp"

namespace game {

namespace {
// The result points into the component's own string, so it must not be kept past the component's
// life.
template <class Record>
const std::string* KeyOf(const engine::GameObject& object) {
    const Record* record = object.GetComponent<Record>();
    return record ? &record->assetReferenceName : nullptr;
}
}  // namespace

StreamKind StreamKindOf(std::string_view tag, int layer) {
    using engine::Layers;
    // Tested before the layer: a "Wall" on PlacementObject is a Block, not an Object.
    if (tag == "Base" || tag == "Wall" || tag == "DoorFrame" || tag == "Ceiling" || tag == "Stairs")
        return StreamKind::Block;
    if (layer == Layers::PlacementObject) {
        if (tag == "DeadBody") return StreamKind::Grave;
        if (tag == "Furnace") return StreamKind::Furnace;
        if (tag == "Loot") return StreamKind::Loot;
        if (tag == "Recycler") return StreamKind::Recycler;
        if (tag == "Ladder") return StreamKind::Ladder;
        if (tag == "Door") return StreamKind::Door;
        // Ends the placement layer: an "ItemPickup" tag on it gives Object and never reaches the
        // Item test below.
        return StreamKind::Object;
    }
    if (tag == "ItemPickup") return StreamKind::Item;
    if (layer == Layers::Bush) return StreamKind::Bush;
    if (layer == Layers::BoxWithLoot) return StreamKind::LootBox;
    return StreamKind::None;
}

const std::string* StreamedAssetKey(StreamKind kind, const engine::GameObject& object) {
    switch (kind) {
        case StreamKind::Block:
            return KeyOf<BlockInfo>(object);
        case StreamKind::Grave:
            return KeyOf<GraveLootScript>(object);
        case StreamKind::Loot:
            return KeyOf<GeneralLootScript>(object);
        case StreamKind::Item:
            return KeyOf<Item>(object);
        case StreamKind::Bush:
            return KeyOf<ResourceBush>(object);
        case StreamKind::LootBox:
            return KeyOf<BoxBreaker>(object);
        // Furnace, Recycler, Ladder, Door and Object share this record. None lands here too.
        default:
            return KeyOf<ObjectInfo>(object);
    }
}

}  // namespace game
