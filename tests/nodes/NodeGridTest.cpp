/*
 * Compares the node index with a plain scan over the whole table. The index may hand back extra
 * candidates, but it must not lose a node that IsNear accepts. The second test pins the nearness
 * rule itself at its limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/world/nodes/NodeGrid.hpp"

namespace game {

// The index must give every near node, wherever the point falls against the cell edges.
TEST(NodeGridTest, CandidatesHoldEveryNearNodeOfARandomTable) {
    // The fixed seed repeats the same sequence, so a failing node index can be looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3000, 3000);
    std::vector<engine::Vec3> positions;
    NodeGrid grid(450);
    for (std::int32_t i = 0; i < 5000; ++i) {
        positions.emplace_back(coordinate(random), 0, coordinate(random));
        grid.Add(i, positions.back());
    }
    // Points on cell edges, just off them, and anywhere.
    std::vector<engine::Vec3> points = {engine::Vec3(0), engine::Vec3(450, 0, -450),
                                        engine::Vec3(449.99f, 0, 900.01f)};
    for (int i = 0; i < 50; ++i) points.emplace_back(coordinate(random), 0, coordinate(random));
    for (const engine::Vec3& point : points) {
        std::vector<std::int32_t> candidates;
        grid.Candidates(point, 450, candidates);
        // Returning the whole table would pass the search below; this bound (under 1250 of 5000)
        // shows that the grid really narrows the choice.
        EXPECT_LT(candidates.size(), positions.size() / 4);
        // binary_search needs sorted input, and the grid promises no order here.
        std::sort(candidates.begin(), candidates.end());
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(positions.size()); ++i) {
            if (!NodeGrid::IsNear(positions[i], point, 450)) continue;
            EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), i))
                << "node " << i;
        }
    }
}

TEST(NodeGridTest, NearIsStrictOnEachAxisAndIgnoresHeight) {
    const engine::Vec3 point(100, 0, 100);
    // 550 - 100 is exactly 450 and already too far, while 549.9 leaves 449.9 and counts.
    EXPECT_FALSE(NodeGrid::IsNear(engine::Vec3(550, 0, 100), point, 450));
    EXPECT_TRUE(NodeGrid::IsNear(engine::Vec3(549.9f, 0, 100), point, 450));
    EXPECT_FALSE(NodeGrid::IsNear(engine::Vec3(100, 0, -350), point, 450));
    EXPECT_TRUE(NodeGrid::IsNear(engine::Vec3(-349.9f, 5000, 549.9f), point, 450));
}

}  // namespace game
