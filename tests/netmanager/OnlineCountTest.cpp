/*
 * Follows a server's online count along its two ways: as a message to a client, which only logs
 * it, and as a write by the server into its own record on the shared backend. CountCluster joins
 * three clients to one server and gives each a backend client, and the tests watch the logs and
 * the record while stepping the cluster. The server's write needs a credential made for that one
 * record, which RecordKey gets from the backend program's command line.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/ReadFileText.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/OnlineCountWriter.hpp"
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
            // Clients from index signedIn upwards keep a backend client without an account. The
            // check is an EXPECT because gtest's fatal ASSERT returns from its function and cannot
            // be used in a constructor.
            if (i < signedIn) {
                EXPECT_FALSE(SignUp(world, *backends[i], FreshEmail("count")).empty());
            }
        }
    }
    // This body runs before the members are destroyed, so no world is left pointing at a backend
    // client that is already gone while the cluster shuts down.
    ~CountCluster() {
        for (std::size_t i = 0; i < 3; ++i) game::BackendAccess::Use(cluster.Client(i), nullptr);
    }

    // Each client's player must exist on the server before the next one connects. That fixes the
    // join order, with client 2 as the last newcomer, which the told-client check relies on.
    void JoinAll() {
        for (std::size_t i = 0; i < 3; ++i) {
            cluster.Connect(i);
            ASSERT_TRUE(cluster.AdvanceUntil([&] { return cluster.ServerPlayer(i) != nullptr; }));
        }
    }
    // The client that was told, once its write ended with `line`.
    int WaitForLine(const std::string& line) {
        // Stays -1 when the pumping gives up. The loop has no break, so if several logs hold the
        // line the highest index is returned.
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

// A record key for `server` made by the real program's operator task on the shared backend.
std::string RecordKey(const std::string& server) {
    // The name goes into a file name and a shell command as it stands, so it must be free of
    // spaces and shell characters. FreshName's prefix and number meet that.
    const auto file = SharedBackend().DataFolder().parent_path() / (server + ".key");
    const std::string command = std::string(FH_BACKEND_BINARY) + " --data " +
                                SharedBackend().DataFolder().string() + " admin server-key " +
                                server + " --out " + file.string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    auto text = engine::ReadFileText(file);
    // Parsing with exceptions off gives a discarded value for missing or broken text. That is not
    // an object, so the caller gets an empty key, as it does when the command fails.
    auto json = nlohmann::json::parse(text.value_or(""), nullptr, false);
    return json.is_object() ? json.value("key", "") : "";
}

// The counts and the port are strings in a record, so the checks below compare with "3" and not
// with the number 3.
const nlohmann::json kRecord = {{"serverIP", "127.0.0.1"},
                                {"serverPort", "7777"},
                                {"maxOnline", "50"},
                                {"serverOnline", "0"},
                                {"maintenance", false}};

TEST(OnlineCount, TheToldClientOnlyLogsTheCount) {
    CountCluster net(3);
    ASSERT_TRUE(Write(net.cluster.Client(0), *net.backends[0], "servers/" + net.server, kRecord));
    net.JoinAll();
    int told = net.WaitForLine("Received online count: 3");
    ASSERT_GE(told, 0);
    EXPECT_NE(told, 2) << "the newcomer had no player object yet";
    // One more second of cluster time gives a client that wrongly writes the count a chance to
    // show it in its log or in the record.
    net.cluster.Advance(1);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(net.cluster.Client(i).GetLog().Contains("Server online status"));
    EXPECT_EQ(
        Read(net.cluster.Client(0), *net.backends[0], "servers/" + net.server + "/serverOnline"),
        nlohmann::json("0"));
}

TEST(OnlineCount, TheServerWritesItsOwnCountWithItsRecordKey) {
    // One account is enough: client 0 creates the record and reads it back, while the count itself
    // is written by the server.
    CountCluster net(1);
    engine::World& reader = net.cluster.Client(0);
    const std::string record = "servers/" + net.server;
    ASSERT_TRUE(Write(reader, *net.backends[0], record, kRecord));
    const std::string key = RecordKey(net.server);
    ASSERT_FALSE(key.empty());
    backend::BackendClientOptions options;
    options.port = SharedBackend().Port();
    options.workers = 1;
    options.credential = "Record " + key;
    engine::World& server = net.cluster.Server();
    // The writer takes over its backend client. It is declared after net, so it is destroyed
    // before the server world that it refers to.
    game::OnlineCountWriter writer(
        server, std::make_unique<backend::BackendClient>(server, options), net.server);
    auto* manager = game::MyNetworkManager::Instance(server);
    // The callback holds the writer by reference, and the manager lives longer than the writer,
    // which is why the callback is taken off again at the end.
    manager->writeOnlineCount = [&](std::int32_t count) { writer.Write(count); };
    const auto countIs = [&](const char* count) {
        // Waits for the value to turn up at some point. Counts that pass in between, such as 1 and
        // 2 while three clients join, are not checked.
        return PumpUntil([&] { net.cluster.Step(); },
                         [&] {
                             return Read(reader, *net.backends[0], record + "/serverOnline") ==
                                    nlohmann::json(count);
                         });
    };
    net.JoinAll();
    EXPECT_TRUE(countIs("3"));
    // Leaving has to cause a write as well: the record goes from "3" to "2" without a new join.
    net.cluster.ClientNet(2).Disconnect();
    EXPECT_TRUE(countIs("2"));
    EXPECT_TRUE(server.GetLog().Contains("Server online status updated successfully."));
    manager->writeOnlineCount = nullptr;
}

TEST(OnlineCount, AFailedServerWriteIsOnlyLogged) {
    CountCluster net(0);
    backend::BackendClientOptions options;
    options.port = SharedBackend().Port();
    // The credential has the right form but a key that was not made for this record, so the
    // backend refuses it.
    options.credential = "Record not-a-key";
    engine::World& server = net.cluster.Server();
    game::OnlineCountWriter writer(
        server, std::make_unique<backend::BackendClient>(server, options), net.server);
    writer.Write(1);
    // Matches only the start of the line, because the reason that follows is worded elsewhere.
    // Nothing may be thrown out of Write or the stepping.
    EXPECT_TRUE(PumpUntil(
        [&] { net.cluster.Step(); },
        [&] { return server.GetLog().Contains("Failed to update server online status: "); }));
}

}  // namespace
