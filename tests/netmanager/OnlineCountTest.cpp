#include <gtest/gtest.h>

#include "game/accounts/BackendAccess.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/netmanager/GameClusterOptions.hpp"
#include "tests/netmanager/SharedBackend.hpp"

namespace {

using namespace netmanager_test;

// Three clients of one server, each with a backend client; `signedIn` of them have accounts.
struct CountCluster {
    explicit CountCluster(std::size_t signedIn) {
        cluster.Server().CreateObject("NetworkManager").AddComponent<game::MyNetworkManager>();
        for (std::size_t i = 0; i < 3; ++i) {
            engine::World& world = cluster.Client(i);
            backends.push_back(MakeClient(world, SharedBackend().Port()));
            game::BackendAccess::Use(world, backends.back().get());
            auto& loading = world.CreateObject("Loading").AddComponent<game::LoadingSceneManager>();
            loading.currentServerName = server;
            if (i < signedIn) {
                EXPECT_FALSE(SignUp(world, *backends[i], FreshEmail("count")).empty());
            }
        }
    }
    ~CountCluster() {
        for (std::size_t i = 0; i < 3; ++i) game::BackendAccess::Use(cluster.Client(i), nullptr);
    }

    void JoinAll() {
        for (std::size_t i = 0; i < 3; ++i) {
            cluster.Connect(i);
            ASSERT_TRUE(cluster.AdvanceUntil([&] { return cluster.ServerPlayer(i) != nullptr; }));
        }
    }
    // The client that was told, once its write ended with `line`.
    int WaitForLine(const std::string& line) {
        int found = -1;
        PumpUntil([&] { cluster.Step(); },
                  [&] {
                      for (std::size_t i = 0; i < 3; ++i)
                          if (cluster.Client(i).GetLog().Contains(line)) found = int(i);
                      return found >= 0;
                  });
        return found;
    }

    std::string server = FreshName("Count");
    engine::test::TestCluster cluster{GameClusterOptions(3)};
    // Declared after the cluster: they go before its worlds.
    std::vector<std::unique_ptr<backend::BackendClient>> backends;
};

TEST(OnlineCount, TheToldClientWritesTheCountIntoTheServersRecord) {
    CountCluster net(3);
    ASSERT_TRUE(Write(net.cluster.Client(0), *net.backends[0], "servers/" + net.server,
                      {{"serverIP", "127.0.0.1"},
                       {"serverPort", "7777"},
                       {"maxOnline", "50"},
                       {"serverOnline", "0"},
                       {"maintenance", false}}));
    net.JoinAll();
    int told = net.WaitForLine("Server online status updated successfully.");
    ASSERT_GE(told, 0);
    EXPECT_NE(told, 2) << "the newcomer had no player object yet";
    EXPECT_TRUE(net.cluster.Client(told).GetLog().Contains("Received online count: 3"));
    auto online =
        Read(net.cluster.Client(0), *net.backends[0], "servers/" + net.server + "/serverOnline");
    ASSERT_TRUE(online.has_value());
    EXPECT_EQ(*online, "3");
    // The other fields of the record are untouched.
    EXPECT_EQ(Read(net.cluster.Client(0), *net.backends[0], "servers/" + net.server + "/maxOnline"),
              nlohmann::json("50"));
}

TEST(OnlineCount, AFailedWriteIsOnlyLogged) {
    CountCluster net(0);  // nobody signed in: the backend refuses the write
    net.JoinAll();
    int told = net.WaitForLine("Failed to update server online status: ");
    ASSERT_GE(told, 0);
    EXPECT_TRUE(net.cluster.Client(told).GetLog().Contains("Received online count: 3"));
    EXPECT_TRUE(net.cluster.ClientNet(told).IsConnected());
}

}  // namespace
