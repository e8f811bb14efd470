#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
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
        // Three ports per process, so tests running side by side never share one.
        const int base = 20000 + (getpid() % 13000) * 3;
        backendPort = std::to_string(base);
        serverPort = std::to_string(base + 1);
        storePort = std::to_string(base + 2);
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
        StartBackend();
        StartServer();
    }
    // The backend with the server record "LocalTest" on `serverPort`.
    void StartBackend() {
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
    }
    void StartServer() {
        server = std::make_unique<ProgramProcess>(
            std::vector<std::string>{
                kApps + "/server/farhollow-server", "--data", kData, "--port", serverPort,
                "--session-key", (folder / "backend" / "session_ed25519.pub").string(), "--backend",
                "127.0.0.1:" + backendPort, "--backend-key", (folder / "LocalTest.key").string()},
            folder / "server.log");
        ASSERT_TRUE(server->WaitFor("listening on port", seconds(60))) << server->Output();
    }
    // The dev account `name` with the role "Admin", written while the backend is stopped too.
    void AddAccount(const std::string& name) {
        auto admin = Backend();
        admin.insert(admin.end(), {"admin", "dev-account", name, "--protected",
                                   (folder / name).string(), "--role", "Admin"});
        EXPECT_EQ(ProgramProcess::RunToEnd(admin), 0);
    }
    // A bot signed in as the development account `name`, with `options` added to its own.
    ProgramProcess& StartBot(const std::string& name,
                             const std::vector<std::string>& options = {"--headless"}) {
        AddAccount(name);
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
    std::string backendPort, serverPort, storePort;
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

TEST_F(RealProcesses, ABotWhoseServerGoesAwayJoinsAgainWhenItIsBack) {
    StartBackendAndServer();
    ProgramProcess& bot = StartBot("dan");
    ASSERT_TRUE(bot.WaitFor("character at", seconds(90))) << bot.Output();
    server.reset();
    ASSERT_TRUE(bot.WaitFor("was lost; joining again", seconds(60))) << bot.Output();
    StartServer();
    ASSERT_TRUE(bot.WaitFor("Bot: connected to LocalTest", seconds(120), 2)) << bot.Output();
    ASSERT_TRUE(server->WaitFor("Spawn character for new client", seconds(60))) << server->Output();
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

// Started while the backend is down, the client says so and offers Retry (the bot taps it);
// once the backend answers, the player signs in and plays.
TEST_F(RealProcesses, ABackendDownAtStartIsShownAndRetriedUntilItAnswers) {
    ProgramProcess& bot = StartBot("ann");
    ASSERT_TRUE(bot.WaitFor("the backend does not answer", seconds(60))) << bot.Output();
    ASSERT_TRUE(bot.WaitFor("Bot: trying again after \"Sign-in failed", seconds(30)))
        << bot.Output();
    StartBackendAndServer();
    ASSERT_TRUE(bot.WaitFor("character at", seconds(120))) << bot.Output();
}

// A listed server that does not answer: the loading panel says so and the player is back in
// the lobby (where the bot taps it again).
TEST_F(RealProcesses, AListedServerThatDoesNotAnswerSendsThePlayerBackToTheLobby) {
    StartBackend();
    ProgramProcess& bot = StartBot("bob");
    ASSERT_TRUE(bot.WaitFor("Bot: joining LocalTest", seconds(60))) << bot.Output();
    ASSERT_TRUE(bot.WaitFor("The server could not be reached", seconds(90))) << bot.Output();
    // The lobby again: the account's role is read a second time.
    ASSERT_TRUE(bot.WaitFor("User role: Admin", seconds(30), 2)) << bot.Output();
}

// The game server goes away during the game: a notice, and back to the lobby; the same for a
// headless bot and for one in a window.
TEST_F(RealProcesses, AServerThatGoesAwayMidGameSendsThePlayerBackToTheLobby) {
    engine::test::XvfbDisplay display;
    StartBackend();
    std::vector<std::pair<std::string, std::vector<std::string>>> cases{{"cid", {"--headless"}}};
    if (display.Running()) cases.push_back({"dan", {}});
    for (const auto& [name, options] : cases) {
        SCOPED_TRACE(name);
        StartServer();
        ProgramProcess& bot = StartBot(name, options);
        ASSERT_TRUE(bot.WaitFor("character at", seconds(90))) << bot.Output();
        server->Stop();
        ASSERT_TRUE(bot.WaitFor("The connection to the server was lost", seconds(90)))
            << bot.Output();
        ASSERT_TRUE(bot.WaitFor("User role: Admin", seconds(30), 2)) << bot.Output();
    }
}

// ./run's starter, laid out in a folder of its own: the programs of this build, the data.
class RunScript : public RealProcesses {
protected:
    void SetUp() override {
        RealProcesses::SetUp();
        std::filesystem::create_directories(folder / "tree" / "scripts");
        std::filesystem::create_directories(folder / "tree" / "build" / "run");
        std::filesystem::copy_file(std::string(FH_SOURCE_DIR) + "/scripts/run-game",
                                   folder / "tree" / "scripts" / "run-game");
        std::filesystem::create_directory_symlink(kApps,
                                                  folder / "tree" / "build" / "run" / "apps");
        std::filesystem::create_directory_symlink(kData, folder / "tree" / "data");
    }
    // Runs it with the two ports; answers its exit status, none when it did not end in time.
    std::optional<int> Run(const std::string& backend, const std::string& server) {
        script = std::make_unique<ProgramProcess>(
            std::vector<std::string>{"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                     "FH_BACKEND_PORT=" + backend, "FH_SERVER_PORT=" + server,
                                     "FH_STORE_PORT=" + storePort,
                                     (folder / "tree" / "scripts" / "run-game").string()},
            folder / "run.log");
        return script->WaitForExit(seconds(90));
    }
    static bool TcpAnswers(const std::string& port) {
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(std::stoi(port)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool answers = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        return answers;
    }
    // A socket of `type` bound to the loopback port, held while it lives.
    struct Taken {
        Taken(int type, const std::string& port) : fd(socket(AF_INET, type, 0)) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(std::uint16_t(std::stoi(port)));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    (type != SOCK_STREAM || listen(fd, 4) == 0);
        }
        ~Taken() { close(fd); }
        int fd;
        bool bound;
    };

    std::unique_ptr<ProgramProcess> script;
};

TEST_F(RunScript, RefusesPortZeroAndABusyBackendPortBeforeStartingAnything) {
    EXPECT_EQ(Run(backendPort, "0"), 2);
    EXPECT_NE(
        script->Output().find("FH_SERVER_PORT must be a port number from 1 to 65535, not '0'"),
        std::string::npos)
        << script->Output();

    Taken busy(SOCK_STREAM, backendPort);
    ASSERT_TRUE(busy.bound);
    EXPECT_EQ(Run(backendPort, serverPort), 2);
    EXPECT_NE(script->Output().find("port " + backendPort + " (FH_BACKEND_PORT) is in use"),
              std::string::npos)
        << script->Output();
    EXPECT_FALSE(std::filesystem::exists(folder / "tree" / "var"));
}

// The game server cannot listen: the script stops the others and ends with
// the server's failure.
TEST_F(RunScript, AProgramThatEndsAtStartStopsTheOthers) {
    Taken busy(SOCK_DGRAM, serverPort);
    ASSERT_TRUE(busy.bound);
    std::optional<int> status = Run(backendPort, serverPort);
    ASSERT_TRUE(status) << script->Output();
    EXPECT_NE(*status, 0);
    EXPECT_NE(script->Output().find("run: farhollow-server ended"), std::string::npos)
        << script->Output();
    EXPECT_FALSE(TcpAnswers(backendPort));  // the backend and the store are gone with it
    EXPECT_FALSE(TcpAnswers(storePort));
}

}  // namespace
