// Random place, refuse and pick-up requests, honest and forged: wood and placeables change only
// by what the placed blocks cost and where the deployables went.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/building/BuildingSystem.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/PlacementController.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/Item.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {
namespace {

// Units of the item named `name` in the inventory, as world items, and (for a placeable) as
// deployables standing.
int Everywhere(PlaceCluster& cluster, const std::string& name, const std::string& objectName) {
    int total = cluster.Held(name);
    for (Item* item : cluster.Server().FindObjectsOfType<Item>())
        if (item->item && item->item->itemName == name) total += item->amount;
    for (ObjectInfo* object : cluster.Objects())
        if (object->objectName == objectName) ++total;
    return total;
}

// Notes the cost of every block seen, by network id: a block may fall later (an unsupported
// ceiling does), its wood stays spent.
void NoteBlocks(PlaceCluster& cluster, std::map<std::uint32_t, int>& paid) {
    for (BlockInfo* block : cluster.Blocks())
        paid.emplace(PlaceCluster::Id(block->GetGameObject()),
                     BuildingSystem::Cost(block->GetGameObject().Name()));
}

TEST(PlacementConservationTest, WoodAndPlaceablesChangeOnlyByPaidCosts) {
    const std::vector<std::string> blocks = {"Foundation", "Wall",    "Wall_half",
                                             "DoorFrame",  "Ceiling", "Castle"};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        PlaceCluster cluster;
        cluster.SetSlots({{"Wooden Box", 1}, {"Hammer", 1}, {"Wood", 700}, {"Wooden Box", 1}});
        cluster.Hold("BuildingHammer");
        std::map<std::uint32_t, int> paid;
        const auto coordinate = [&] { return float(int(random() % 9) - 4) * 1.5f; };
        for (int step = 0; step < 40; ++step) {
            const engine::Vec3 at{coordinate(), float(random() % 3) * 0.5f, coordinate()};
            switch (random() % 4) {
                case 0:
                case 1:
                    cluster.Send<BuildingSystem>("CmdRequestToPlaceBlock",
                                                 Args(blocks[random() % blocks.size()], at.x, at.y,
                                                      at.z, float(random() % 4) * 90));
                    break;
                case 2: {
                    std::vector<std::uint32_t> supports = {0, 1, 999999};
                    for (BlockInfo* block : cluster.Blocks())
                        supports.push_back(PlaceCluster::Id(block->GetGameObject()));
                    cluster.Send<PlacementController>(
                        "CmdPlacementObject", Args(std::string("WoodenBox"), at, engine::Identity(),
                                                   supports[random() % supports.size()]));
                    break;
                }
                default:
                    for (ObjectInfo* object : cluster.Objects())
                        cluster.Send<BuildingToolsScript>(
                            "CmdTryPickingUpObject",
                            Args(PlaceCluster::Id(object->GetGameObject())));
            }
            cluster.Run(random() % 2 ? 0.05 : 0.3);
            NoteBlocks(cluster, paid);
        }
        cluster.Run(0.5);
        NoteBlocks(cluster, paid);
        int spent = 0;
        for (const auto& [id, cost] : paid) spent += cost;
        EXPECT_EQ(Everywhere(cluster, "Wood", "") + spent, 700);
        EXPECT_EQ(Everywhere(cluster, "Wooden Box", "Wooden Box"), 2);
    }
}

}  // namespace
}  // namespace game::test
