/*
 * Runs a table of tag and layer pairs through the lookup that decides whether an object is
 * streamed and as which kind. Each row gives the expected kind name, or null where the lookup must
 * find nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.hpp"
#include "game/connection/StreamedKinds.hpp"

namespace game {
namespace {

using engine::Layers;

TEST(StreamKind, TagAndLayerDecideWhatIsSentFirstMatchWins) {
    struct Row {
        const char* tag;
        int layer;
        const char* kind;  // null: not streamed
    };
    // The pairs that share a tag or a layer pin the order of the rules. "Stairs" on
    // PlacementObject stays a Block, so block tags win over that layer. "ItemPickup" is an Object
    // on PlacementObject but an Item on Default or Bush, so the layer rule comes before the item
    // tag, and the item tag before the bush layer. "Door" on the Block layer gives nothing, so
    // that layer alone makes no block.
    const Row rows[] = {
        // Blocks by tag, whatever their layer.
        {.tag = "Base", .layer = Layers::Block, .kind = "Block"},
        {.tag = "Wall", .layer = Layers::Block, .kind = "Block"},
        {.tag = "DoorFrame", .layer = Layers::DoorFrame, .kind = "Block"},
        {.tag = "Ceiling", .layer = Layers::Block, .kind = "Block"},
        {.tag = "Stairs", .layer = Layers::PlacementObject, .kind = "Block"},
        // Deployables and containers on "PlacementObject", by tag.
        {.tag = "DeadBody", .layer = Layers::PlacementObject, .kind = "Grave"},
        {.tag = "Furnace", .layer = Layers::PlacementObject, .kind = "Furnace"},
        {.tag = "Loot", .layer = Layers::PlacementObject, .kind = "Loot"},
        {.tag = "Recycler", .layer = Layers::PlacementObject, .kind = "Recycler"},
        {.tag = "Ladder", .layer = Layers::PlacementObject, .kind = "Ladder"},
        {.tag = "Door", .layer = Layers::PlacementObject, .kind = "Door"},
        {.tag = "Storage", .layer = Layers::PlacementObject, .kind = "Object"},
        {.tag = "Cabinet", .layer = Layers::PlacementObject, .kind = "Object"},
        {.tag = "Untagged", .layer = Layers::PlacementObject, .kind = "Object"},
        {.tag = "ItemPickup", .layer = Layers::PlacementObject, .kind = "Object"},
        // Off that layer the same tags are not deployables.
        {.tag = "Furnace", .layer = Layers::Default, .kind = nullptr},
        {.tag = "Door", .layer = Layers::Block, .kind = nullptr},
        {.tag = "ItemPickup", .layer = Layers::Default, .kind = "Item"},
        {.tag = "ItemPickup", .layer = Layers::Bush, .kind = "Item"},
        {.tag = "Nettle", .layer = Layers::Bush, .kind = "Bush"},
        {.tag = "Untagged", .layer = Layers::Bush, .kind = "Bush"},
        {.tag = "BreakingObject", .layer = Layers::BoxWithLoot, .kind = "LootBox"},
        {.tag = "Untagged", .layer = Layers::BoxWithLoot, .kind = "LootBox"},
        // Characters, player objects, the ground and resource nodes are not streamed.
        {.tag = "Player", .layer = Layers::Player, .kind = nullptr},
        {.tag = "Untagged", .layer = Layers::PlayerManager, .kind = nullptr},
        {.tag = "Ground", .layer = Layers::Terrain, .kind = nullptr},
        {.tag = "Tree", .layer = Layers::Trees, .kind = nullptr},
        {.tag = "Recycler", .layer = Layers::Default, .kind = nullptr},
    };
    for (const Row& row : rows) {
        const StreamedKind* kind = StreamedKindOf(row.tag, row.layer);
        // The string comparison takes two nulls as equal and a null against a name as different,
        // so rows for unstreamed pairs need no branch of their own. The message names tag and
        // layer, as a bare mismatch would not tell which row failed.
        EXPECT_STREQ(kind ? kind->name : nullptr, row.kind)
            << row.tag << " on layer " << Layers::NameOf(row.layer);
    }
}

}  // namespace
}  // namespace game
