#include <gtest/gtest.h>

#include "engine/core/Layers.hpp"
#include "game/connection/StreamKind.hpp"

namespace game {
namespace {

using engine::Layers;

TEST(StreamKind, TagAndLayerDecideWhatIsSentFirstMatchWins) {
    struct Row {
        const char* tag;
        int layer;
        StreamKind kind;
    };
    const Row rows[] = {
        // Blocks by tag, whatever their layer.
        {"Base", Layers::Block, StreamKind::Block},
        {"Wall", Layers::Block, StreamKind::Block},
        {"DoorFrame", Layers::DoorFrame, StreamKind::Block},
        {"Ceiling", Layers::Block, StreamKind::Block},
        {"Stairs", Layers::PlacementObject, StreamKind::Block},
        // Deployables and containers on "PlacementObject", by tag.
        {"DeadBody", Layers::PlacementObject, StreamKind::Grave},
        {"Furnace", Layers::PlacementObject, StreamKind::Furnace},
        {"Loot", Layers::PlacementObject, StreamKind::Loot},
        {"Recycler", Layers::PlacementObject, StreamKind::Recycler},
        {"Ladder", Layers::PlacementObject, StreamKind::Ladder},
        {"Door", Layers::PlacementObject, StreamKind::Door},
        {"Storage", Layers::PlacementObject, StreamKind::Object},
        {"Cabinet", Layers::PlacementObject, StreamKind::Object},
        {"Untagged", Layers::PlacementObject, StreamKind::Object},
        {"ItemPickup", Layers::PlacementObject, StreamKind::Object},
        // Off that layer the same tags are not deployables.
        {"Furnace", Layers::Default, StreamKind::None},
        {"Door", Layers::Block, StreamKind::None},
        {"ItemPickup", Layers::Default, StreamKind::Item},
        {"ItemPickup", Layers::Bush, StreamKind::Item},
        {"Nettle", Layers::Bush, StreamKind::Bush},
        {"Untagged", Layers::Bush, StreamKind::Bush},
        {"BreakingObject", Layers::BoxWithLoot, StreamKind::LootBox},
        {"Untagged", Layers::BoxWithLoot, StreamKind::LootBox},
        // Characters, player objects, the ground and resource nodes are not streamed.
        {"Player", Layers::Player, StreamKind::None},
        {"Untagged", Layers::PlayerManager, StreamKind::None},
        {"Ground", Layers::Terrain, StreamKind::None},
        {"Tree", Layers::Trees, StreamKind::None},
        {"Recycler", Layers::Default, StreamKind::None},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StreamKindOf(row.tag, row.layer), row.kind)
            << row.tag << " on layer " << Layers::NameOf(row.layer);
}

}  // namespace
}  // namespace game
