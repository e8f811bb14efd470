#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/cluster/Probe.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

// Client 0's own copy and the server's copy of its player object.
struct Budgets {
    TestCluster cluster;
    Probe& own = *cluster.OnClient<Probe>(0, NetIdOf(cluster.ServerPlayer(0)));
    Probe& server = *cluster.ServerPlayer(0)->GetComponent<Probe>();
    std::size_t drops() const {
        return const_cast<TestCluster&>(cluster).Server().GetLog().Count("beyond its budget");
    }
};

TEST(CallBudgets, AQueryIsAnsweredAtItsRateWithTheLatestRequest) {
    Budgets b;
    for (int i = 1; i <= 50; ++i) b.own.Ask(i);  // 50 in one frame
    b.cluster.Advance(0.1);
    EXPECT_EQ(b.server.asks, std::vector<std::int32_t>{1});
    b.cluster.Advance(0.5);
    EXPECT_EQ(b.server.asks, (std::vector<std::int32_t>{1, 50}));

    // Ten seconds of a request every frame: two answers a second, the last one the latest.
    b.server.asks.clear();
    int sent = 0;
    for (int frame = 0; frame < 600; ++frame) {
        b.own.Ask(++sent);
        b.cluster.Step();
    }
    b.cluster.Advance(0.6);
    EXPECT_GE(b.server.asks.size(), 19u);
    EXPECT_LE(b.server.asks.size(), 21u);
    EXPECT_EQ(b.server.asks.back(), sent);
    // Silently: nothing counted, nothing logged, the connection stays.
    EXPECT_EQ(b.drops(), 0u);
    EXPECT_TRUE(b.cluster.ClientNet(0).IsConnected());
}

TEST(CallBudgets, HonestRatesAreNeverDroppedNorClosed) {
    Budgets b;
    // A burst of the whole allowance, then just under the refill rate for a minute.
    for (int i = 0; i < 20; ++i) b.own.Act(i);
    int sent = 20;
    for (int frame = 0; frame < 3600; ++frame) {
        if (frame % 7 == 6) b.own.Act(sent++);
        b.cluster.Step();
    }
    b.cluster.Advance(0.1);
    std::vector<std::int32_t> all(sent);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(b.server.acts, all);
    EXPECT_EQ(b.drops(), 0u);
    EXPECT_TRUE(b.cluster.ClientNet(0).IsConnected());
}

TEST(CallBudgets, TheExcessIsDroppedAndCountedAndTheCountDecays) {
    ClusterOptions options;
    options.server.maxMalformedMessages = 8;
    TestCluster cluster(options);
    Probe& own = *cluster.OnClient<Probe>(0, NetIdOf(cluster.ServerPlayer(0)));
    Probe& server = *cluster.ServerPlayer(0)->GetComponent<Probe>();
    // Five over the allowance every 10 s: dropped and counted, forgiven before the next.
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 25; ++i) own.Act(i);
        cluster.Advance(10);
    }
    EXPECT_EQ(server.acts.size(), 6u * 20);
    EXPECT_EQ(cluster.Server().GetLog().Count("call CmdAct beyond its budget"), 6u * 5);
    EXPECT_TRUE(cluster.ClientNet(0).IsConnected());

    // A flood closes the connection after a few lines; the other client goes on.
    for (int i = 0; i < 10000; ++i) own.Act(i);
    cluster.Advance(0.2);
    EXPECT_FALSE(cluster.ClientNet(0).Active());
    EXPECT_LE(cluster.Server().GetLog().Count("beyond its budget"), 6u * 5 + 9);
    ASSERT_TRUE(cluster.OnClient<Probe>(1, NetIdOf(cluster.ServerPlayer(1)))->Act(7));
    cluster.Advance(0.1);
    EXPECT_EQ(cluster.ServerPlayer(1)->GetComponent<Probe>()->acts, std::vector<std::int32_t>{7});
}

}  // namespace
}  // namespace engine::test
