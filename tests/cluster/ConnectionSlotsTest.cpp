#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

// Peers that connect and never send a handshake.
struct Silent {
    std::vector<std::unique_ptr<RawClient>> peers;
    void Open(TestCluster& cluster, int count, const std::string& from = {}) {
        for (int i = 0; i < count; ++i) {
            peers.push_back(std::make_unique<RawClient>(cluster.SharedNetwork(), from));
            peers.back()->Connect(cluster.ServerNet().Port());
        }
        cluster.Step();
    }
    int Closed() {
        int closed = 0;
        for (auto& peer : peers) closed += peer->Disconnected() ? 1 : 0;
        return closed;
    }
};

ClusterOptions Slots(int maxConnections, std::size_t clients) {
    ClusterOptions options;
    options.clients = clients;
    options.connectClients = false;
    options.server.maxConnections = maxConnections;
    return options;
}

TEST(ConnectionSlots, HandshakesFromOneAddressAreCapped) {
    TestCluster cluster(Slots(256, 1));
    Silent silent;
    silent.Open(cluster, 256, "10.0.0.9");
    cluster.Step();
    EXPECT_EQ(silent.Closed(), 256 - 4);
    // Someone else joins while they are held.
    ASSERT_TRUE(cluster.ConnectAll());
    EXPECT_EQ(cluster.ServerNet().Connections().size(), 1u);
}

TEST(ConnectionSlots, WhenSlotsRunShortHandshakesMakeRoomAndTimeOutSooner) {
    TestCluster cluster(Slots(8, 3));
    ASSERT_TRUE(cluster.Connect(0));
    ASSERT_TRUE(cluster.Connect(1));
    cluster.Advance(0.1);
    Silent silent;
    silent.Open(cluster, 6);  // every slot taken, by distinct addresses
    EXPECT_EQ(silent.Closed(), 0);
    // A newcomer takes the slot of the oldest handshake.
    ASSERT_TRUE(cluster.ConnectAll());
    EXPECT_EQ(silent.Closed(), 1);
    // Short of slots, a handshake gets the short time, not the full ten seconds.
    cluster.Advance(2.5);
    EXPECT_EQ(silent.Closed(), 6);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(cluster.ClientNet(i).IsConnected());
}

TEST(ConnectionSlots, SignedInConnectionsAreNeverClosedToMakeRoom) {
    TestCluster cluster(Slots(3, 4));
    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(cluster.Connect(i));
    cluster.Advance(0.2);
    ASSERT_TRUE(cluster.Connect(3));
    cluster.Advance(0.2);
    EXPECT_FALSE(cluster.ClientNet(3).Active());
    EXPECT_TRUE(cluster.Server().GetLog().Contains("refused: every slot is taken"));
    cluster.Advance(12);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(cluster.ClientNet(i).IsConnected());
}

}  // namespace
}  // namespace engine::test
