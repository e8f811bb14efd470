/*
 * Puts the server's connection handling under strain through a whole cluster: a peer that takes
 * nothing of what is sent to it, and eight clients that join at the same moment. Both tests
 * tighten server options before the cluster is built, since its constructor already starts the
 * server with them. They then step frames and judge the outcome by the connection count and the
 * captured log.
 */
#include <gtest/gtest.h>

#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

TEST(SendPath, AConnectionThatStopsReadingIsClosedOnceItsUnsentDataPassesTheBound) {
    ClusterOptions options;
    options.clients = 1;
    options.server.maxUnsentBytes = 64 * 1024;
    TestCluster cluster(options);
    RawClient silent(cluster.SharedNetwork());
    silent.Connect(cluster.ServerNet().Port());
    silent.Send(raw::Hello("test-build", "test-data", "dev:account9:Nine"));
    cluster.Advance(0.1);
    ASSERT_EQ(cluster.ServerNet().Connections().size(), 2u);

    // Spawns shown to everyone; the silent peer never takes them.
    std::uint32_t last = 0;
    for (int i = 0; i < 2000; ++i) {
        last = NetIdOf(cluster.ServerNet().Spawn("TestCrate", Vec3(0), Identity()));
        // Steps on every hundredth spawn, 20 times in all, so the reading client can take its data
        // between batches.
        if (i % 100 == 0) cluster.Step();
    }
    cluster.Advance(0.1);
    EXPECT_EQ(cluster.ServerNet().Connections().size(), 1u);
    EXPECT_TRUE(cluster.Server().GetLog().Contains("bytes sent to it are not taken"));
    EXPECT_TRUE(silent.Disconnected());
    // The reading client kept up and has everything.
    EXPECT_NE(cluster.ClientNet(0).Find(last), nullptr);
}

TEST(SendPath, VerifiedJoinsWaitTheirTurnAndAreNeverTimedOut) {
    ClusterOptions options;
    options.clients = 8;
    options.connectClients = false;
    options.server.joinBudget = 0;  // one a frame
    // Two and a half frames; at one join a frame the last of the eight clients waits longer than
    // this.
    options.server.handshakeTimeout = 2.5 / 60;
    TestCluster cluster(options);
    for (std::size_t i = 0; i < 8; ++i) ASSERT_TRUE(cluster.Connect(i));
    std::size_t bound = 0;
    for (int frame = 0; frame < 20; ++frame) {
        cluster.Step();
        const std::size_t now = cluster.ServerNet().Connections().size();
        EXPECT_LE(now, bound + 1) << "frame " << frame;
        bound = now;
    }
    EXPECT_EQ(bound, 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(cluster.ClientNet(i).IsConnected());
    EXPECT_FALSE(cluster.Server().GetLog().Contains("no handshake in time"));
}

}  // namespace
}  // namespace engine::test
