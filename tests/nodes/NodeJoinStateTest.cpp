#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/terrain/ResourceNodeTable.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {
namespace {

// The shipped node table, damaged and cooling at random on the server: a client that joins
// afterwards holds every row as the server does, however its join state was packed.
TEST(NodeJoinState, AJoiningClientRebuildsEveryRowOfTheShippedTable) {
    const auto table =
        ResourceNodeTable::Load(std::filesystem::path(FH_SOURCE_DIR) / "data" / "map");
    ASSERT_GT(table.nodes.size(), 1000u);
    NodeCluster nodes{1, table.nodes};
    std::mt19937 random(20261227);
    std::uniform_real_distribution<float> health(-40.0f, 900.0f);
    for (ResourceInfo& row : nodes.ServerNodes().resourceInfoList) {
        if (random() % 3 == 0) row.currentHealth = health(random);
        row.inCoolDown = random() % 5 == 0;
    }
    const std::size_t late = nodes.AddClient();
    nodes.Cluster().Advance(0.5);
    const auto& server = nodes.ServerNodes().resourceInfoList;
    const auto& client = nodes.ClientNodes(late).resourceInfoList;
    ASSERT_EQ(client.size(), server.size());
    int differing = 0;
    for (std::size_t i = 0; i < server.size(); ++i)
        if (client[i].currentHealth != server[i].currentHealth ||
            client[i].inCoolDown != server[i].inCoolDown)
            ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace game::test
