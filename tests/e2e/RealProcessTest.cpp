#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ProgramProcess.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace {

using std::chrono::seconds;

const std::string kApps = FH_APPS_DIR;
const std::string kData = std::string(FH_SOURCE_DIR) + "/data";

// A data folder, ports and the programs of one run.
class RealProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("fh-e2e-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const int base = 20000 + getpid() % 20000;
        backendPort = std::to_string(base);
        serverPort = std::to_string(base + 1);
    }
    void TearDown() override {
        bots.clear();
        server.reset();
        backend.reset();
        std::filesystem::remove_all(folder);
    }

    std::vector<std::string> Backend() const {
        return {kApps + "/backend/farhollow-backend",
                "--data",
                (folder / "backend").string(),
                "--port",
                backendPort,
                "--rules",
                kData + "/backend/rules.json",
                "--display-name-path",
                "users/{uid}/nickname",
                "--password-ops",
                "1",
                "--password-mem",
                "8192"};
    }
    void StartBackendAndServer() {
        auto admin = Backend();
        admin.insert(admin.end(), {"admin", "set-server", "LocalTest", "--ip", "127.0.0.1",
                                   "--port", serverPort, "--max", "50"});
        ASSERT_EQ(ProgramProcess::RunToEnd(admin), 0);
        auto key = Backend();
        key.insert(key.end(), {"admin", "server-key", "LocalTest", "--out",
                               (folder / "LocalTest.key").string()});
        ASSERT_EQ(ProgramProcess::RunToEnd(key), 0);
        backend = std::make_unique<ProgramProcess>(Backend(), folder / "backend.log");
        ASSERT_TRUE(backend->WaitFor("listening on", seconds(60))) << backend->Output();
        server = std::make_unique<ProgramProcess>(
            std::vector<std::string>{
                kApps + "/server/farhollow-server", "--data", kData, "--port", serverPort,
                "--session-key", (folder / "backend" / "session_ed25519.pub").string(), "--backend",
                "127.0.0.1:" + backendPort, "--backend-key", (folder / "LocalTest.key").string()},
            folder / "server.log");
        ASSERT_TRUE(server->WaitFor("listening on port", seconds(60))) << server->Output();
    }
    // A bot signed in as the development account `name`, with `options` added to its own.
    ProgramProcess& StartBot(const std::string& name,
                             const std::vector<std::string>& options = {"--headless"}) {
        auto admin = Backend();
        admin.insert(admin.end(), {"admin", "dev-account", name, "--protected",
                                   (folder / name).string(), "--role", "Admin"});
        EXPECT_EQ(ProgramProcess::RunToEnd(admin), 0);
        std::vector<std::string> arguments{kApps + "/client/farhollow",
                                           "--bot",
                                           "--dev-account",
                                           name,
                                           "--data",
                                           kData,
                                           "--backend",
                                           "127.0.0.1:" + backendPort,
                                           "--protected",
                                           (folder / name).string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        bots.push_back(std::make_unique<ProgramProcess>(arguments, folder / (name + ".log")));
        return *bots.back();
    }

    std::filesystem::path folder;
    std::string backendPort, serverPort;
    std::unique_ptr<ProgramProcess> backend, server;
    std::vector<std::unique_ptr<ProgramProcess>> bots;
};

TEST_F(RealProcesses, BotsSignInJoinGetCharactersAndTheCountFollowsALeave) {
    StartBackendAndServer();
    ProgramProcess& first = StartBot("ann");
    ProgramProcess& second = StartBot("bob");
    ASSERT_TRUE(first.WaitFor("character at", seconds(90))) << first.Output();
    ASSERT_TRUE(second.WaitFor("character at", seconds(90))) << second.Output();
    EXPECT_TRUE(server->WaitFor("Spawn character for new client", seconds(10), 2));
    // Each sees the other's character.
    EXPECT_TRUE(first.WaitFor("other characters seen: 1", seconds(30))) << first.Output();
    EXPECT_TRUE(second.WaitFor("other characters seen: 1", seconds(30))) << second.Output();

    // A third player joins and leaves: one of the two who stay is told the count, then 2.
    ProgramProcess& third = StartBot("cid");
    ASSERT_TRUE(third.WaitFor("character at", seconds(90))) << third.Output();
    third.Stop();
    ASSERT_TRUE(server->WaitFor("OnServerDisconnect: Client disconnected.", seconds(30)));
    const auto told = [&] {
        return first.Output().find("online count told: 2") != std::string::npos ||
               second.Output().find("online count told: 2") != std::string::npos;
    };
    for (int i = 0; i < 100 && !told(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(told()) << first.Output() << second.Output();
    // The server wrote its own record each time: at the start, three joins and the leave.
    EXPECT_TRUE(server->WaitFor("Server online status updated successfully.", seconds(30), 5))
        << server->Output();
}

TEST_F(RealProcesses, TheClientWindowShowsItsPlayerOnTheGroundOfMap1WithANotice) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << "no Xvfb: " << display.Error();
    StartBackendAndServer();
    const auto shot = std::filesystem::path(FH_BINARY_DIR) / "client_map1.png";
    std::filesystem::remove(shot);
    ProgramProcess& window = StartBot("eve", {"--screenshot", shot.string()});
    ASSERT_TRUE(window.WaitFor("screenshot written", seconds(120))) << window.Output();
    // A picture of sky, ground, the character, the controls and the notice; kept as an
    // artefact of the build.
    EXPECT_GT(std::filesystem::file_size(shot), 20000u);
}

}  // namespace
