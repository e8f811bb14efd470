/*
 * Checks what gets a connection through the handshake and what ends it. The good path ends with an
 * account bound to a connection on the server. Each failing path is watched from both sides: the
 * client's error and disconnect callbacks, and the server's connection list. Callbacks are set
 * before Connect, and the cluster is then advanced, as the answer only comes as time passes. Peers
 * that break the protocol itself are played by a RawClient on the cluster's shared network.
 */
#include <gtest/gtest.h>

#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/cluster/TestSessionVerifier.hpp"

namespace engine::test {
namespace {

TEST(Handshake, BindsEachConnectionToItsVerifiedAccount) {
    TestCluster cluster;
    ASSERT_TRUE(cluster.ClientNet(0).IsConnected());
    ASSERT_TRUE(cluster.ClientNet(1).IsConnected());
    EXPECT_TRUE(cluster.Client(0).ClientActive());
    EXPECT_TRUE(cluster.Server().ServerActive());

    const auto connections = cluster.ServerNet().Connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_NE(cluster.ConnectionOf(0), cluster.ConnectionOf(1));
    const BoundAccount* first = cluster.ServerNet().AccountOf(cluster.ConnectionOf(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->accountId, "account0");
    EXPECT_EQ(first->nickname, "Player0");
    EXPECT_EQ(cluster.ServerNet().AccountOf(cluster.ConnectionOf(1))->accountId, "account1");
    EXPECT_EQ(cluster.ServerNet().PlayerCount(), 2);
}

// One way to be turned away. An empty version or dataHash keeps the client's matching value, while
// the token is set in every case.
struct Refusal {
    const char* name;
    std::string version, dataHash, token;
    const char* reason;  // a fragment of what the client is told
};

class HandshakeRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(HandshakeRefusal, RefusesWithAReasonAndReachesNoGameCode) {
    const Refusal& refusal = GetParam();
    ClusterOptions options;
    options.clients = 1;
    options.connectClients = false;
    TestCluster cluster(options);
    int connects = 0;
    // Counts the connections handed on to game code; a refused handshake must leave this at 0.
    cluster.ServerNet().onConnect = [&](ConnectionId) { ++connects; };
    std::string error;
    bool disconnected = false;
    cluster.ClientNet(0).onError = [&](const std::string& text) { error = text; };
    cluster.ClientNet(0).onDisconnect = [&] { disconnected = true; };

    ClientOptions client = cluster.ClientOptionsFor(0);
    if (!refusal.version.empty()) client.buildVersion = refusal.version;
    if (!refusal.dataHash.empty()) client.dataHash = refusal.dataHash;
    client.token = refusal.token;
    // True here only means the attempt began. The refusal arrives later through onError, during
    // the Advance below.
    ASSERT_TRUE(cluster.Connect(0, client));
    cluster.Advance(0.5);

    EXPECT_NE(error.find(refusal.reason), std::string::npos) << error;
    EXPECT_TRUE(disconnected);
    EXPECT_FALSE(cluster.ClientNet(0).IsConnected());
    EXPECT_FALSE(cluster.Client(0).ClientActive());
    EXPECT_EQ(connects, 0);
    EXPECT_TRUE(cluster.ServerNet().Connections().empty());
    EXPECT_EQ(cluster.ServerNet().PlayerCount(), 0);
    // The token is a secret: never in the server's log.
    for (const auto& entry : cluster.Server().GetLog().Entries())
        EXPECT_EQ(entry.text.find("secret-token"), std::string::npos) << entry.text;
}

// Each row gets one thing wrong, so the reason can be tied to it. "dev:onlyaccount" lacks the
// nickname part that "dev:account0:Player0" has, while the hash and build rows carry a well-formed
// "dev:a:b" so that the token is not what fails. The last argument turns the name field into the
// test's name, so names must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandshakeRefusal,
    ::testing::Values(Refusal{"BadToken", "", "", "secret-token", "sign-in could not be verified"},
                      Refusal{"MalformedDevToken", "", "", "dev:onlyaccount",
                              "sign-in could not be verified"},
                      Refusal{"WrongTableHash", "", "other-data", "dev:a:b", "data tables differ"},
                      Refusal{"WrongBuild", "old-build", "", "dev:a:b", "build version"}),
    [](const auto& info) { return std::string(info.param.name); });

// With development tokens off, the same server turns away client 0, which keeps its default token,
// and accepts client 1, whose token the verifier knows.
TEST(Handshake, DevelopmentTokensNeedTheServerOption) {
    ClusterOptions options;
    options.clients = 2;
    options.connectClients = false;
    auto verifier = std::make_shared<TestSessionVerifier>();
    verifier->Allow("signed-token", {"acc-7", "Seven"});
    options.server.verifier = verifier;
    options.server.allowDevelopmentTokens = false;
    TestCluster cluster(options);

    ClientOptions dev = cluster.ClientOptionsFor(0);  // "dev:account0:Player0"
    ClientOptions real = cluster.ClientOptionsFor(1);
    real.token = "signed-token";
    cluster.Connect(0, dev);
    cluster.Connect(1, real);
    cluster.Advance(0.5);

    EXPECT_FALSE(cluster.ClientNet(0).IsConnected());
    ASSERT_TRUE(cluster.ClientNet(1).IsConnected());
    // The nickname is the one given to the verifier, not the default of client 1, so the account
    // comes from the verified token.
    EXPECT_EQ(cluster.ServerNet().AccountOf(cluster.ConnectionOf(1))->nickname, "Seven");
}

// The default cluster has both clients connected already, so a second Connect must return false
// and leave the server at two connections, not three.
TEST(Handshake, AClientConnectsOnceAtATime) {
    TestCluster cluster;
    EXPECT_FALSE(cluster.Connect(0));
    cluster.Advance(0.2);
    EXPECT_EQ(cluster.ServerNet().Connections().size(), 2u);
}

// The ordinary client stays connected throughout: it supplies a real object to aim the call at,
// and it is the one connection left when the raw one is closed.
TEST(Handshake, AnythingBeforeTheHandshakeClosesTheConnection) {
    ClusterOptions options;
    options.clients = 1;
    TestCluster cluster(options);
    RawClient raw(cluster.SharedNetwork());
    raw.Connect(cluster.ServerNet().Port());
    cluster.Step();
    // A call on the first player object, before any handshake.
    const std::uint32_t playerId =
        cluster.ServerPlayer(0)->GetComponent<NetworkIdentity>()->NetId();
    raw.Send(raw::Call(MessageType::Command, playerId, 0));
    cluster.Advance(0.1);
    EXPECT_TRUE(raw.Disconnected());
    EXPECT_EQ(cluster.ServerNet().Connections().size(), 1u);
}

// With a limit of 2 seconds the connection is still open at 1.5 and closed by 2.5, so both sides
// of the limit are checked.
TEST(Handshake, SilentConnectionsAreClosedAfterTheTimeout) {
    ClusterOptions options;
    options.clients = 0;
    options.server.handshakeTimeout = 2;
    TestCluster cluster(options);
    RawClient raw(cluster.SharedNetwork());
    raw.Connect(cluster.ServerNet().Port());
    cluster.Advance(1.5);
    EXPECT_FALSE(raw.Disconnected());
    cluster.Advance(1);
    EXPECT_TRUE(raw.Disconnected());
}

TEST(Handshake, ConnectingToNothingReportsAnError) {
    ClusterOptions options;
    options.clients = 1;
    options.connectClients = false;
    TestCluster cluster(options);
    std::string error;
    bool disconnected = false;
    cluster.ClientNet(0).onError = [&](const std::string& text) { error = text; };
    cluster.ClientNet(0).onDisconnect = [&] { disconnected = true; };
    ClientOptions client = cluster.ClientOptionsFor(0);
    // The server is not listening on this port, so the attempt has to fail with an error and a
    // disconnect instead of staying pending.
    client.port = 1;
    cluster.Connect(0, client);
    cluster.Advance(0.1);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(disconnected);
    EXPECT_FALSE(cluster.Client(0).ClientActive());
}

}  // namespace
}  // namespace engine::test
