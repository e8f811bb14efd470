/*
 * Runs the cluster fixture over real ENet sockets, where arrival times vary, so results are
 * awaited with AdvanceUntil and not after a fixed time. The first test takes two clients from join
 * through spawn and calls both ways to a disconnect, each stage needing the objects of the one
 * before. The second has a client refused and reads the reason from its error callback.
 */
#include <gtest/gtest.h>

#include "tests/cluster/Probe.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

// The join, spawn and call scenario over real ENet sockets on loopback.
TEST(EnetCluster, JoinSpawnAndCallsOverLoopback) {
    ClusterOptions options;
    options.enet = true;
    options.connectClients = false;
    TestCluster cluster(options);
    ASSERT_TRUE(cluster.ServerNet().Active());
    ASSERT_NE(cluster.ServerNet().Port(), 0);
    ASSERT_TRUE(cluster.ConnectAll());
    const std::uint32_t player0 = NetIdOf(cluster.ServerPlayer(0));
    const std::uint32_t player1 = NetIdOf(cluster.ServerPlayer(1));
    // Being connected does not mean the other client's player object has arrived, and the
    // ownership checks below dereference Find's result.
    ASSERT_TRUE(cluster.AdvanceUntil(
        [&] { return cluster.ClientNet(0).Find(player1) && cluster.ClientNet(1).Find(player0); }));
    EXPECT_TRUE(cluster.ClientNet(0).Find(player0)->IsOwned());
    EXPECT_FALSE(cluster.ClientNet(0).Find(player1)->IsOwned());

    Probe* server = cluster.ServerPlayer(0)->GetComponent<Probe>();
    ASSERT_TRUE(cluster.OnClient<Probe>(0, player0)->Ping(7, "over the wire"));
    ASSERT_TRUE(cluster.AdvanceUntil([&] { return !server->pings.empty(); }));
    EXPECT_EQ(server->lastText, "over the wire");

    server->Pong(cluster.ConnectionOf(1), 9);
    server->BroadcastStart();
    ASSERT_TRUE(cluster.AdvanceUntil([&] {
        return cluster.OnClient<Probe>(0, player0)->rpcStarts == 1 &&
               cluster.OnClient<Probe>(1, player0)->rpcStarts == 1 &&
               !cluster.OnClient<Probe>(1, player0)->pongs.empty();
    }));
    // Looked at only after client 0 has the start call sent after the Pong, so the empty list is
    // not just an early look.
    EXPECT_TRUE(cluster.OnClient<Probe>(0, player0)->pongs.empty());

    cluster.ClientNet(1).Disconnect();
    ASSERT_TRUE(
        cluster.AdvanceUntil([&] { return cluster.ServerNet().Connections().size() == 1; }));
    ASSERT_TRUE(
        cluster.AdvanceUntil([&] { return cluster.ClientNet(0).Find(player1) == nullptr; }));
}

TEST(EnetCluster, ARefusalReachesTheClientBeforeTheConnectionCloses) {
    ClusterOptions options;
    options.enet = true;
    options.clients = 1;
    options.connectClients = false;
    TestCluster cluster(options);
    std::string error;
    cluster.ClientNet(0).onError = [&](const std::string& text) { error = text; };
    ClientOptions client = cluster.ClientOptionsFor(0);
    client.dataHash = "stale";
    cluster.Connect(0, client);
    // The client turning inactive ends the wait, so the reason must have been reported by then; a
    // close that overtook it would leave the wrong text in error.
    ASSERT_TRUE(cluster.AdvanceUntil([&] { return !cluster.ClientNet(0).Active(); }));
    EXPECT_NE(error.find("data tables differ"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
