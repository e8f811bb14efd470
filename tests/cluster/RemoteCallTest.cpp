/*
 * Follows remote calls between the server's copy of an object and the clients' copies. Most tests
 * send through Probe, advance the cluster so the call can travel, then read what the receiving
 * copy recorded. They check both ends of each rule: the sender returns false for a call it may not
 * make, and the receiver refuses one that was forged past that check. Forged calls are built with
 * raw::Call and put on a transport directly, with ids computed from component type and call name.
 */
#include <gtest/gtest.h>

#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "tests/cluster/FakeServerSession.hpp"
#include "tests/cluster/Probe.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

// Client `c`'s copy of the player object of client `owner`.
Probe* PlayerProbe(TestCluster& cluster, std::size_t c, std::size_t owner) {
    // Net ids are shared by all worlds, so the id of the server's object finds the client's copy.
    // The copy must have spawned there already.
    return cluster.OnClient<Probe>(c, NetIdOf(cluster.ServerPlayer(owner)));
}

TEST(RemoteCalls, CommandsFromTheOwnerArriveWithTheirArguments) {
    TestCluster cluster;
    ASSERT_TRUE(PlayerProbe(cluster, 0, 0)->Ping(42, "hello"));
    ASSERT_TRUE(PlayerProbe(cluster, 0, 0)->Ping(-7, ""));
    cluster.Advance(0.1);
    Probe* server = cluster.ServerPlayer(0)->GetComponent<Probe>();
    EXPECT_EQ(server->pings, (std::vector<std::int32_t>{42, -7}));
    // The second call carries an empty text, which must replace "hello" and not be skipped.
    EXPECT_EQ(server->lastText, "");
    EXPECT_TRUE(cluster.ServerPlayer(1)->GetComponent<Probe>()->pings.empty());
}

// Both components register a CmdPing, so 5 and 6 would end up in the wrong lists if the name alone
// chose the receiver.
TEST(RemoteCalls, CallsOfTheSameNameAreKeptApartByComponentType) {
    TestCluster cluster;
    GameObject& own = cluster.ClientNet(0).Find(NetIdOf(cluster.ServerPlayer(0)))->GetGameObject();
    own.GetComponent<OtherProbe>()->Ping(5);
    own.GetComponent<Probe>()->Ping(6);
    cluster.Advance(0.1);
    EXPECT_EQ(cluster.ServerPlayer(0)->GetComponent<OtherProbe>()->pings,
              std::vector<std::int32_t>{5});
    EXPECT_EQ(cluster.ServerPlayer(0)->GetComponent<Probe>()->pings, std::vector<std::int32_t>{6});
}

TEST(RemoteCalls, TwoComponentsOfOneTypeOnAnObjectHaveCallsOfTheirOwn) {
    TestCluster cluster;
    GameObject* twins = cluster.ServerNet().Spawn("TwinProbes", Vec3(0), Identity(),
                                                  {.owner = cluster.ConnectionOf(0)});
    const std::uint32_t id = NetIdOf(twins);
    cluster.Advance(0.1);
    const auto server = twins->GetComponents<Probe>();
    const auto client = cluster.ClientNet(0).Find(id)->GetGameObject().GetComponents<Probe>();
    ASSERT_EQ(server.size(), 2u);
    ASSERT_EQ(client.size(), 2u);
    // The twins share type and call names, so their ids must differ in some other way or one would
    // take the other's calls.
    EXPECT_NE(server[0]->KeyedCalls()[0].id, server[1]->KeyedCalls()[0].id);

    // The second twin sends first, in both directions, so matching calls by order of arrival would
    // swap the values and fail.
    ASSERT_TRUE(client[1]->Ping(2));
    ASSERT_TRUE(client[0]->Ping(1));
    ASSERT_TRUE(server[1]->Pong(cluster.ConnectionOf(0), 20));
    ASSERT_TRUE(server[0]->Pong(cluster.ConnectionOf(0), 10));
    cluster.Advance(0.1);
    EXPECT_EQ(server[0]->pings, std::vector<std::int32_t>{1});
    EXPECT_EQ(server[1]->pings, std::vector<std::int32_t>{2});
    EXPECT_EQ(client[0]->pongs, std::vector<std::int32_t>{10});
    EXPECT_EQ(client[1]->pongs, std::vector<std::int32_t>{20});
    EXPECT_FALSE(cluster.Server().GetLog().Contains("has two remote calls keyed"));
}

// A call already delivered once reaches the component that holds it now: a destroyed one hears
// nothing more, its successor of the same type on the object hears the next.
TEST(RemoteCalls, CallsFollowTheComponentsOfTheirObject) {
    TestCluster cluster;
    Probe* client = PlayerProbe(cluster, 0, 0);
    GameObject& server = *cluster.ServerPlayer(0);
    Probe* first = server.GetComponent<Probe>();
    ASSERT_TRUE(client->Ping(1));
    cluster.Advance(0.1);
    ASSERT_EQ(first->pings, std::vector<std::int32_t>{1});

    // From the advance below, first points to a destroyed component and must not be read again.
    cluster.Server().Destroy(first);
    cluster.Advance(0.1);
    ASSERT_EQ(server.GetComponent<Probe>(), nullptr);
    // The client's copy still has its Probe, so sending succeeds although no component on the
    // server can take the call.
    ASSERT_TRUE(client->Ping(2));
    cluster.Advance(0.1);

    Probe& second = server.AddComponent<Probe>();
    ASSERT_TRUE(client->Ping(3));
    cluster.Advance(0.1);
    // Only 3 is expected: the 2 sent while there was no component must not be held back and
    // delivered to the new one.
    EXPECT_EQ(second.pings, std::vector<std::int32_t>{3});
}

TEST(RemoteCalls, CommandsFromAClientThatDoesNotOwnTheObjectAreRefused) {
    TestCluster cluster;
    // The client itself does not send on an object it does not own...
    EXPECT_FALSE(PlayerProbe(cluster, 1, 0)->Ping(1));
    // ...and the server refuses such a command from a client that does.
    NetWriter args;
    // The arguments match CmdPing's parameters, an integer and then a text, so the refusal comes
    // from ownership and not from unreadable bytes.
    args.WriteInt32(99);
    args.WriteText("forged");
    cluster.ClientNet(1).Transport()->Send(
        Channel::Reliable, raw::Call(MessageType::Command, NetIdOf(cluster.ServerPlayer(0)),
                                     RemoteCallId(TypeName<Probe>(), "CmdPing"), args));
    cluster.Advance(0.1);
    EXPECT_TRUE(cluster.ServerPlayer(0)->GetComponent<Probe>()->pings.empty());
    EXPECT_TRUE(cluster.Server().GetLog().Contains("Command CmdPing refused"));
    EXPECT_TRUE(cluster.ClientNet(1).IsConnected());  // a refusal is not a malformed message
}

TEST(RemoteCalls, OwnershipMovesBetweenConnections) {
    TestCluster cluster;
    GameObject* body = cluster.ServerNet().Spawn("TestCharacter", Vec3(0), Identity(),
                                                 {.owner = cluster.ConnectionOf(0)});
    const std::uint32_t id = NetIdOf(body);
    cluster.Advance(0.1);
    EXPECT_TRUE(cluster.ClientNet(0).Find(id)->IsOwned());
    EXPECT_FALSE(cluster.ClientNet(1).Find(id)->IsOwned());

    NetworkIdentity& identity = *body->GetComponent<NetworkIdentity>();
    // The advance after this matters: each client decides from its own copy's ownership flag
    // whether it may send, and that flag changes only once the server's message arrives.
    cluster.ServerNet().GiveOwnership(identity, cluster.ConnectionOf(1));
    cluster.Advance(0.1);
    EXPECT_FALSE(cluster.ClientNet(0).Find(id)->IsOwned());
    EXPECT_TRUE(cluster.ClientNet(1).Find(id)->IsOwned());
    EXPECT_FALSE(cluster.OnClient<Probe>(0, id)->Ping(1));
    EXPECT_TRUE(cluster.OnClient<Probe>(1, id)->Ping(2));
    cluster.Advance(0.1);
    // The 1 from the former owner was stopped at the sender, so the server sees the 2 alone.
    EXPECT_EQ(body->GetComponent<Probe>()->pings, std::vector<std::int32_t>{2});

    cluster.ServerNet().RemoveOwnership(identity);
    cluster.Advance(0.1);
    // With the owner removed the object stays spawned but belongs to no connection, so neither
    // client may send commands on it.
    EXPECT_EQ(identity.OwnerConnection(), kNoConnection);
    EXPECT_FALSE(cluster.ClientNet(1).Find(id)->IsOwned());
    EXPECT_FALSE(cluster.OnClient<Probe>(1, id)->Ping(3));
}

TEST(RemoteCalls, ATargetCallReachesOnlyItsConnection) {
    ClusterOptions options;
    // Three clients give the call an owner, a target and a bystander, so a call sent to everyone
    // or to the owner would show.
    options.clients = 3;
    TestCluster cluster(options);
    // On client 0's player object, to client 1: the object need not be the target's.
    Probe* server = cluster.ServerPlayer(0)->GetComponent<Probe>();
    ASSERT_TRUE(server->Pong(cluster.ConnectionOf(1), 5));
    cluster.Advance(0.1);
    EXPECT_TRUE(PlayerProbe(cluster, 0, 0)->pongs.empty());
    EXPECT_EQ(PlayerProbe(cluster, 1, 0)->pongs, std::vector<std::int32_t>{5});
    EXPECT_TRUE(PlayerProbe(cluster, 2, 0)->pongs.empty());
    EXPECT_FALSE(server->Pong(999, 1));  // no such connection
}

TEST(RemoteCalls, AnAllClientCallIncludesTheOwner) {
    TestCluster cluster;
    // CmdStart on the owner's copy makes the server send RpcStart to every client.
    ASSERT_TRUE(PlayerProbe(cluster, 0, 0)->SendStart());
    // Covers both legs: the command to the server, then the call that CmdStart sends back out to
    // the clients.
    cluster.Advance(0.1);
    EXPECT_EQ(PlayerProbe(cluster, 0, 0)->rpcStarts, 1);
    EXPECT_EQ(PlayerProbe(cluster, 1, 0)->rpcStarts, 1);
    // The server sends RpcStart without running it on its own copy.
    EXPECT_EQ(cluster.ServerPlayer(0)->GetComponent<Probe>()->rpcStarts, 0);
}

// A command from the server, and a broadcast and a target call from a client, are all turned down
// by the sending side, so the false comes back at once and no advance is needed.
TEST(RemoteCalls, CallsSentInTheWrongRoleAreNotSent) {
    TestCluster cluster;
    EXPECT_FALSE(cluster.ServerPlayer(0)->GetComponent<Probe>()->Ping(1));
    EXPECT_FALSE(PlayerProbe(cluster, 0, 0)->BroadcastStart());
    EXPECT_FALSE(PlayerProbe(cluster, 0, 0)->Pong(1, 1));
}

TEST(RemoteCalls, ACallArrivingInTheWrongRoleIsRefusedWithTheGameLogLine) {
    TestCluster cluster;
    const std::uint32_t player = NetIdOf(cluster.ServerPlayer(0));
    // A client that sends a client call to the server.
    cluster.ClientNet(0).Transport()->Send(
        Channel::Reliable,
        raw::Call(MessageType::ClientCall, player, RemoteCallId(TypeName<Probe>(), "RpcStart")));
    cluster.Advance(0.1);
    EXPECT_TRUE(cluster.Server().GetLog().Contains("RPC RpcStart called on server."));
    // The log line alone would not prove the refusal; the count shows the method did not run
    // either.
    EXPECT_EQ(cluster.ServerPlayer(0)->GetComponent<Probe>()->rpcStarts, 0);

    // A server that sends a command to a client.
    FakeServerSession session(9000);
    // Binds the session's members by reference in the order they are declared: cluster, fake,
    // peer.
    auto& [other, fake, peer] = session;
    // The client needs an object 2 that has a Probe before the command arrives, or the call would
    // have nothing to be matched with. It is spawned as owned, so missing ownership is not the
    // reason for the refusal.
    fake.Send(peer, raw::Spawn(2, "TestPlayer", 0, true));
    fake.Send(peer,
              raw::Call(MessageType::Command, 2, RemoteCallId(TypeName<Probe>(), "CmdStart")));
    other.Advance(0.1);
    EXPECT_TRUE(other.Client(0).GetLog().Contains("Command CmdStart called on client."));
}

}  // namespace
}  // namespace engine::test
