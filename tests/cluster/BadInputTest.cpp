/*
 * Sends malformed messages in both directions and checks who stays connected. On the server, a few
 * bad calls are dropped without reaching the component, while a flood closes that one connection
 * and leaves the other client alone. On the client, bad spawns and random bytes from a fake server
 * must not crash it or create objects, though a steady stream of garbage makes it leave. The
 * random generators have fixed seeds, so each run sends the same bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "tests/cluster/FakeServerSession.hpp"
#include "tests/cluster/Probe.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

// Gives 0 to 39 random bytes. With `validType` the first byte is a real message type, so the
// message gets past the type check and its body is what fails; an empty message stays empty.
std::vector<std::uint8_t> Garbage(std::mt19937& random, bool validType) {
    std::vector<std::uint8_t> bytes(random() % 40);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    if (validType && !bytes.empty()) bytes[0] = static_cast<std::uint8_t>(MessageType::Command);
    return bytes;
}

TEST(BadInput, MalformedCallsAreDroppedAndAFloodClosesTheConnection) {
    ClusterOptions options;
    // Above the four bad calls sent first, which must leave the connection open, and well below
    // the forty garbage messages that follow.
    options.server.maxMalformedMessages = 8;
    TestCluster cluster(options);
    const std::uint32_t player = NetIdOf(cluster.ServerPlayer(0));
    const std::uint32_t ping = RemoteCallId(TypeName<Probe>(), "CmdPing");
    // The raw transport is used because the client's own call methods would write only well-formed
    // arguments.
    ClientTransport& wire = *cluster.ClientNet(0).Transport();

    // Truncated arguments, an over-long text length, trailing bytes, an unknown call.
    NetWriter truncated;
    // Stops after the number, where CmdPing still expects its text.
    truncated.WriteInt32(1);
    NetWriter overLong;
    overLong.WriteInt32(1);
    overLong.WriteByte(0xff);
    overLong.WriteByte(0xff);
    NetWriter trailing;
    trailing.WriteInt32(1);
    trailing.WriteText("x");
    trailing.WriteByte(0);
    for (const NetWriter* args : {&truncated, &overLong, &trailing})
        wire.Send(Channel::Reliable, raw::Call(MessageType::Command, player, ping, *args));
    wire.Send(Channel::Reliable, raw::Call(MessageType::Command, player, 12345));
    cluster.Advance(0.1);
    // Each bad call is dropped whole: even the ones with a readable number leave no ping behind.
    EXPECT_TRUE(cluster.ServerPlayer(0)->GetComponent<Probe>()->pings.empty());
    EXPECT_TRUE(cluster.ClientNet(0).IsConnected());

    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) wire.Send(Channel::Unreliable, Garbage(random, i % 2 == 0));
    cluster.Advance(0.2);
    EXPECT_FALSE(cluster.ClientNet(0).Active());
    EXPECT_EQ(cluster.ServerNet().Connections().size(), 1u);
    // The other client goes on as before.
    ASSERT_TRUE(cluster.OnClient<Probe>(1, NetIdOf(cluster.ServerPlayer(1)))->Ping(3));
    cluster.Advance(0.1);
    EXPECT_EQ(cluster.ServerPlayer(1)->GetComponent<Probe>()->pings, std::vector<std::int32_t>{3});
}

TEST(BadInput, AClientSurvivesAServerThatSendsGarbage) {
    FakeServerSession session(9100, 1000);
    // These names refer to members of `session`, which must therefore outlive them.
    auto& [cluster, fake, peer] = session;
    fake.Send(peer, raw::Spawn(2, "TestPlayer", 0, true));
    fake.Send(peer, raw::Spawn(2, "TestPlayer", 0, true));       // twice the same id
    fake.Send(peer, raw::Spawn(3, "NoSuchTemplate", 0, false));  // unknown asset key
    fake.Send(peer, raw::Spawn(1, "TestPlayer", 0, false));      // a sentinel id
    fake.Send(peer, raw::Spawn(4, "TestPlayer", 0, false, Vec3(NAN)));
    fake.Send(peer, raw::Spawn(5, "TestPlayer", 99, false));  // a scene object never loaded
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        auto bytes = Garbage(random, false);
        // A type from 1 to 8 takes the bytes further than a fully random one, which would mostly
        // be refused at once.
        if (!bytes.empty()) bytes[0] = static_cast<std::uint8_t>(1 + random() % 8);
        // Writes 2, 0, 0, 0 after the type, which read low byte first is 2, the id of the player
        // spawned above. Some of the garbage is thereby aimed at an object that exists.
        if (bytes.size() >= 5 && i % 3 == 0) bytes[1] = 2, bytes[2] = bytes[3] = bytes[4] = 0;
        fake.Send(peer, bytes);
    }
    cluster.Advance(0.2);
    EXPECT_TRUE(cluster.ClientNet(0).IsConnected());
    // Neither the unknown template nor the position that is not a number may leave an object
    // behind.
    EXPECT_EQ(cluster.ClientNet(0).Find(3), nullptr);
    EXPECT_EQ(cluster.ClientNet(0).Find(4), nullptr);
    // At most the one good spawn (garbage may have destroyed it again).
    EXPECT_LE(cluster.Client(0).FindObjectsOfType<NetworkIdentity>().size(), 1u);
}

TEST(BadInput, AClientLeavesAServerThatKeepsSendingGarbage) {
    FakeServerSession session(9200);
    auto& [cluster, fake, peer] = session;
    for (int i = 0; i < 50; ++i) fake.Send(peer, std::vector<std::uint8_t>{0xee, 1, 2});
    cluster.Advance(0.1);
    EXPECT_FALSE(cluster.ClientNet(0).Active());
}

}  // namespace
}  // namespace engine::test
