/*
 * Tests the network manager on both ends of a connection, mostly in an in-memory cluster with
 * simulated time. On the server side, clients join and leave while the tests read the log lines,
 * the online counts sent to players, the account records and the state of the body left behind. On
 * the client side, a second manager joins through its own connect call, which loads a scene before
 * it opens the connection. The manager reaches account records through a lookup function that each
 * cluster fixture points at its own list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "tests/cluster/TestCatalogue.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/netmanager/GameClusterOptions.hpp"

namespace {

using engine::test::TestCluster;
using game::MyNetworkManager;

// A server whose network manager is ours, with its wall clock at 22:30 UTC on new year's eve.
struct ManagedCluster {
    explicit ManagedCluster(std::size_t clients)
        : cluster(netmanager_test::GameClusterOptions(clients)) {
        using namespace std::chrono;
        // The log uses UTC plus three hours, so 22:30 on 31 December 2023 becomes 01:30 on 1
        // January 2024. Day, month and year all roll over, which shows that the shift applies to
        // the date too.
        cluster.Server().GetClock().UseSimulatedWallClock(
            sys_days{year{2023} / 12 / 31} + hours(22) + minutes(30), minutes(0));
        manager = &cluster.Server().CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
        // The lookup captures this fixture and returns a pointer into its vector, so the fixture
        // must stay where it is, and a pointer is good only until the vector grows.
        manager->findPlayerRecord = [this](const std::string& accountId) -> game::PlayerInfo* {
            for (auto& record : records)
                if (record.accountId == accountId) return &record;
            return nullptr;
        };
    }

    // Connecting is not enough: the join counts once the server has a player object for the
    // client. False means it did not appear in time.
    bool Join(std::size_t client) {
        cluster.Connect(client);
        return cluster.AdvanceUntil([&] { return cluster.ServerPlayer(client) != nullptr; });
    }
    void Leave(std::size_t client) {
        cluster.ClientNet(client).Disconnect();
        // The server learns of the disconnect while the cluster advances, so its effects can be
        // checked after this returns.
        cluster.Advance(0.2);
    }
    // Counts over the client's whole log, so the tests compare readings taken before and after an
    // event.
    std::size_t Told(std::size_t client, int count) {
        return cluster.Client(client).GetLog().Count("Received online count: " +
                                                     std::to_string(count));
    }
    engine::Log& ServerLog() { return cluster.Server().GetLog(); }

    TestCluster cluster;
    MyNetworkManager* manager = nullptr;
    // Stands in for the server's player records.
    std::vector<game::PlayerInfo> records;
};

TEST(MyNetworkManager, LogsConnectionsWithTheirUtcPlusThreeTimeAndCountsPlayers) {
    ManagedCluster net(2);
    ASSERT_TRUE(net.Join(0));
    ASSERT_TRUE(net.Join(1));
    EXPECT_EQ(net.ServerLog().Count("2024-01-01 01:30:00 | OnServerConnect: Client Connected."),
              2u);
    EXPECT_TRUE(net.ServerLog().Contains("Add 1 player"));
    EXPECT_TRUE(net.ServerLog().Contains("Add 2 player"));
    EXPECT_EQ(game::PlayerRegistry::GetPlayers(net.cluster.Server()).size(), 2u);

    net.Leave(1);
    // No character and no record: the account is left out of the line.
    bool emptyId = false;
    // The whole text is compared, because a line with an account id would also contain this one as
    // its beginning.
    for (const auto& entry : net.ServerLog().Entries())
        if (entry.text ==
            "2024-01-01 01:30:00 | OnServerDisconnect: Client disconnected. | "
            "UserId: ")
            emptyId = true;
    EXPECT_TRUE(emptyId);
    EXPECT_EQ(net.cluster.ServerNet().PlayerCount(), 1);
    EXPECT_EQ(game::PlayerRegistry::GetPlayers(net.cluster.Server()).size(), 1u);
}

TEST(MyNetworkManager, TheCountGoesToOneRandomRegisteredPlayerOnlyWithTwoOrMore) {
    ManagedCluster net(3);
    ASSERT_TRUE(net.Join(0));
    ASSERT_TRUE(net.Join(1));
    // The second connection counts two, but only one player object is registered.
    for (std::size_t c = 0; c < 2; ++c) EXPECT_EQ(net.Told(c, 2), 0u);

    // With an even draw, the chance that all twelve rounds pick the same player is 2 / 4096, about
    // 1 in 2000, so the check that both were chosen rarely fails by luck.
    std::set<std::size_t> chosen;
    for (int round = 0; round < 12; ++round) {
        // The third client joins and leaves in every round, so messages from earlier rounds have
        // to be subtracted.
        std::size_t before[2] = {net.Told(0, 3), net.Told(1, 3)};
        ASSERT_TRUE(net.Join(2));
        net.cluster.Advance(0.2);
        // The newcomer has no player object yet when the count is sent.
        EXPECT_EQ(net.Told(2, 3), 0u);
        std::size_t got[2] = {net.Told(0, 3) - before[0], net.Told(1, 3) - before[1]};
        // The sum proves that exactly one of the two was told; which one is left to chance.
        ASSERT_EQ(got[0] + got[1], 1u) << "round " << round;
        chosen.insert(got[0] ? 0 : 1);

        std::size_t leftBefore = net.Told(0, 2) + net.Told(1, 2);
        net.Leave(2);
        // The leaving player object does not count and is never the one told.
        EXPECT_EQ(net.Told(0, 2) + net.Told(1, 2), leftBefore + 1);
    }
    EXPECT_EQ(chosen.size(), 2u) << "both registered players are drawn";

    std::size_t ones = net.Told(0, 1) + net.Told(1, 1);
    // The third client has already left, so this takes the server from two registered players to
    // one.
    net.Leave(1);
    EXPECT_EQ(net.Told(0, 1) + net.Told(1, 1), ones) << "one registered player: nothing sent";
}

// Declares the parameters the disconnect test sets and reads, on a single layer with one idle
// state. The float is there to show that it survives when the booleans are cleared.
std::shared_ptr<engine::AnimatorController> SleepController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    using Type = engine::AnimatorController::Parameter::Type;
    controller->parameters = {
        {"Run", Type::Bool}, {"Sleep", Type::Bool}, {"Crouch", Type::Bool}, {"Speed", Type::Float}};
    controller->layers.push_back({"Base", 1, 0, {{"Idle", 1, true}}, {}});
    return controller;
}

TEST(MyNetworkManager, DisconnectLeavesTheBodyAsleepWithoutOwnerAndReleasesItsViews) {
    ManagedCluster net(2);
    ASSERT_TRUE(net.Join(0));
    ASSERT_TRUE(net.Join(1));
    // The other account's record comes first, so a lookup that took the first record instead of
    // matching the id would mark the wrong player offline.
    net.records.push_back({.accountId = "account1", .online = true});
    net.records.push_back({.accountId = "account0", .online = true});

    auto& server = net.cluster.ServerNet();
    engine::GameObject* body = server.Spawn("GameCharacter", {5, 0, 5}, engine::Identity(),
                                            {.owner = net.cluster.ConnectionOf(0)});
    ASSERT_NE(body, nullptr);
    // The body is tied to the leaving account by this id as well as by its owner connection.
    body->GetComponent<game::ClientInfo>()->PlayerId = "account0";
    auto& animator = body->AddComponent<engine::Animator>();
    animator.SetController(SleepController());
    animator.SetBool("Run", true);
    animator.SetBool("Crouch", true);
    animator.SetFloat("Speed", 3);

    std::vector<std::string> released;
    using Release = MyNetworkManager::DisconnectRelease;
    // Registered as storage, furnace, cabinet, loot bag, yet expected below as furnace, loot bag,
    // cabinet, storage: the manager sets the release order, not the order of registration.
    for (auto [which, name] :
         {std::pair{Release::Storage, "storage"}, std::pair{Release::Furnace, "furnace"},
          std::pair{Release::Cabinet, "cabinet"}, std::pair{Release::LootBag, "loot bag"}})
        MyNetworkManager::SetDisconnectRelease(
            net.cluster.Server(), which, [&released, body, name](engine::GameObject& character) {
                EXPECT_EQ(&character, body);
                released.push_back(name);
            });

    net.Leave(0);
    // This one stops the test, because the checks that follow read components of the body.
    ASSERT_FALSE(body->IsDestroying());
    EXPECT_EQ(body->GetComponent<engine::NetworkIdentity>()->OwnerConnection(),
              engine::kNoConnection);
    EXPECT_TRUE(animator.GetBool("Sleep"));
    EXPECT_FALSE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.GetBool("Crouch"));
    // Going to sleep clears the other booleans but leaves float parameters alone.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3);
    EXPECT_EQ(released, (std::vector<std::string>{"furnace", "loot bag", "cabinet", "storage"}));
    EXPECT_FALSE(net.records[1].online);
    EXPECT_TRUE(net.records[0].online);
    EXPECT_TRUE(
        net.ServerLog().Contains("OnServerDisconnect: Client disconnected. | UserId: account0"));
    // The other player is still connected and still sees the sleeping body.
    EXPECT_NE(net.cluster.ClientNet(1).Find(body->GetComponent<engine::NetworkIdentity>()->NetId()),
              nullptr);
}

TEST(MyNetworkManager, ADeadPlayersDisconnectMarksItsRecordOfflineByTheBoundAccount) {
    ManagedCluster net(1);
    ASSERT_TRUE(net.Join(0));
    // Dead: a record, but no character in the world.
    net.records.push_back({.accountId = "account0", .online = true});
    bool released = false;
    // The hook is registered although it must not run: releases are handed a character, and this
    // player has none.
    MyNetworkManager::SetDisconnectRelease(net.cluster.Server(),
                                           MyNetworkManager::DisconnectRelease::Furnace,
                                           [&](engine::GameObject&) { released = true; });
    net.Leave(0);
    EXPECT_FALSE(net.records[0].online);
    EXPECT_FALSE(released);
    // With no body to read an id from, the account in the line has to come from the connection
    // itself.
    EXPECT_TRUE(
        net.ServerLog().Contains("OnServerDisconnect: Client disconnected. | UserId: account0"));
}

TEST(MyNetworkManager, TheRecordStaysOnlineWhileASecondDeviceOfTheAccountPlays) {
    ManagedCluster net(2);
    ASSERT_TRUE(net.Join(0));
    engine::ClientOptions secondDevice = net.cluster.ClientOptionsFor(1);
    // The second client presents the first one's account, so two connections share a single
    // record.
    secondDevice.token = "dev:account0:Player0";
    net.cluster.Connect(1, secondDevice);
    ASSERT_TRUE(net.cluster.AdvanceUntil([&] { return net.cluster.ServerPlayer(1) != nullptr; }));
    net.records.push_back({.accountId = "account0", .online = true});

    // One connection of the account remains after this, so the record must stay online; the next
    // departure is the last and turns it off.
    net.Leave(0);
    EXPECT_TRUE(net.records[0].online);
    net.Leave(1);
    EXPECT_FALSE(net.records[0].online);
}

TEST(MyNetworkManager, ServerErrorsAreFramedByTheirMarkerLines) {
    ManagedCluster net(0);
    // The handler is called directly, so no client or real transport failure is needed.
    net.manager->HandleServerError(4, "socket broke");
    const auto& entries = net.ServerLog().Entries();
    // Stepping back three entries from the end is valid only if there are at least three.
    ASSERT_GE(entries.size(), 3u);
    auto last = entries.end() - 3;
    EXPECT_EQ(last[0].text, "-1");
    EXPECT_NE(last[1].text.find("socket broke"), std::string::npos);
    EXPECT_EQ(last[2].text, "1");
}

TEST(MyNetworkManager, CountsOutsideAnActiveServerAreRefused) {
    ManagedCluster net(0);
    // The fixture starts an active server, so it is stopped before the call that must be refused.
    net.cluster.ServerNet().Stop();
    net.manager->BroadcastOnlineCountToRandomPlayer(3);
    EXPECT_TRUE(net.ServerLog().Contains(
        "[Server] function 'void MyNetworkManager::BroadcastOnlineCountToRandomPlayer("
        "System.Int32)' called when server was not active"));
}

// A client world with its own network manager, joining through ConnectToServer.
struct ConnectingClient {
    explicit ConnectingClient(ManagedCluster& net, std::size_t index) : net(net), index(index) {
        engine::World& world = net.cluster.Client(index);
        loading = &world.CreateObject("Loading").AddComponent<game::LoadingSceneManager>();
        manager = &world.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
        // Copied into the manager here and read when it connects, so a test can still change the
        // options after building this client.
        manager->clientOptions = net.cluster.ClientOptionsFor(index);
        // The transport must use the cluster's own network to reach its server. The lambda keeps a
        // share of it.
        auto network = net.cluster.SharedNetwork();
        manager->makeClientTransport = [network] {
            return std::make_unique<engine::MemoryClientTransport>(network);
        };
    }
    ManagedCluster& net;
    std::size_t index;
    game::LoadingSceneManager* loading;
    MyNetworkManager* manager;
};

TEST(MyNetworkManager, ConnectToServerLoadsTheSceneFirstThenConnectsOnce) {
    ManagedCluster net(1);
    ConnectingClient client(net, 0);
    engine::World& world = net.cluster.Client(0);
    std::uint16_t port = net.cluster.ServerNet().Port();

    client.manager->ConnectToServer("127.0.0.1", port, "TestScene");
    // No step has run since the first call, so that attempt is still pending and this one is
    // turned away.
    client.manager->ConnectToServer("127.0.0.1", port, "TestScene");
    EXPECT_TRUE(world.GetLog().Contains("Already connecting to a server"));
    // The network client stays inactive until the scene has been loaded; the step below makes the
    // scene active.
    EXPECT_FALSE(net.cluster.ClientNet(0).Active());
    net.cluster.Step();
    EXPECT_EQ(engine::SceneLoader::Of(world).ActiveSceneName(), "TestScene");

    ASSERT_TRUE(net.cluster.AdvanceUntil([&] { return net.cluster.ClientNet(0).IsConnected(); }));
    EXPECT_TRUE(client.loading->TipShown());
    EXPECT_EQ(client.manager->networkAddress, "127.0.0.1");
    EXPECT_EQ(client.manager->networkPort, port);
    // Both the network manager and the loading panel survived the scene change.
    EXPECT_EQ(MyNetworkManager::Instance(world), client.manager);
    // A single player on the server confirms that the refused call did not open a second
    // connection.
    EXPECT_EQ(net.cluster.ServerNet().PlayerCount(), 1);
}

TEST(MyNetworkManager, AClientErrorIsLoggedAsAFailedConnection) {
    ManagedCluster net(1);
    ConnectingClient client(net, 0);
    // Only the build version is changed, so the server's refusal of that build is what the client
    // reports as a failure.
    client.manager->clientOptions.buildVersion = "another-build";
    client.manager->ConnectToServer("127.0.0.1", net.cluster.ServerNet().Port(), "TestScene");
    engine::Log& log = net.cluster.Client(0).GetLog();
    ASSERT_TRUE(
        net.cluster.AdvanceUntil([&] { return log.Contains("Failed to connect to server: "); }));
    EXPECT_FALSE(net.cluster.ClientNet(0).IsConnected());
}

}  // namespace

namespace {

TEST(MyNetworkManager, TheServerListensBeforeItsSceneWakesAndLoadsItInOneFrame) {
    // Uses a bare server world rather than the cluster, so that the manager itself starts the
    // server.
    engine::World world{engine::World::Role::Server, {.logEcho = false, .logCapture = true}};
    engine::Assets::Of(world).SetCatalogue(engine::test::TestCatalogue());
    auto& manager = world.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    auto network = std::make_shared<engine::MemoryNetwork>();
    ASSERT_TRUE(manager.StartServer(std::make_unique<engine::MemoryServerTransport>(network),
                                    engine::test::ClusterOptions::DefaultServerOptions(),
                                    "TestScene"));
    // Checked before any step: the server is already active while the scene is still to be loaded.
    EXPECT_TRUE(world.ServerActive());
    // A single step must both load the scene and wake its objects; the lookup below would
    // otherwise find nothing.
    world.Step(1.0 / 60);
    engine::GameObject* sceneObject = world.FindObject("SceneManager");
    ASSERT_NE(sceneObject, nullptr);
    // Woken on an active server: the scene object was spawned with a network id.
    EXPECT_NE(sceneObject->GetComponent<engine::NetworkIdentity>()->NetId(), 0u);
}

}  // namespace
