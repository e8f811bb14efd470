/*
 * Checks the lobby's server list against real records on the shared backend: who sees which entry,
 * how changes redraw it, and what stands between a tap and a connection. Servers writes a fixed
 * set of records under a fresh prefix, LobbyClient opens the lobby as an admin or a player, and
 * the tests compare entry texts, panels and log lines. Since the backend is shared, a list may
 * also hold records of other tests, so the full comparisons go through Mine first. The bot's test
 * uses the same records to check its choice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/SceneLoader.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/connection/bot/HeadlessBot.hpp"
#include "tests/netmanager/LobbyClient.hpp"
#include "tests/netmanager/SharedBackend.hpp"

namespace {

using namespace netmanager_test;

// Server records under fresh names, written by a signed-in writer; sorted by key they are
// Busy (full), Closed (maintenance), Open (49 of 50), Port (a port that is not a number).
struct Servers {
    // Runs after prefix and writer have been set up, as members are initialised before the body.
    // The fifth record has a fixed name, so each test that builds Servers writes it again with the
    // same values.
    Servers() {
        for (auto [suffix, record] : {std::pair{"-Busy", ServerRecord("50", "50", "7001")},
                                      std::pair{"-Closed", ServerRecord("0", "50", "7002", true)},
                                      std::pair{"-Open", ServerRecord("49", "50", "7003")},
                                      std::pair{"-Port", ServerRecord("1", "50", "77x")}})
            EXPECT_TRUE(Write(writer.world, *writer.backend, "servers/" + prefix + suffix, record));
        EXPECT_TRUE(Write(writer.world, *writer.backend, "servers/LocalTest",
                          ServerRecord("0", "10", "7004")));
    }
    std::string Name(const char* suffix) const { return prefix + suffix; }

    std::string prefix = FreshName("Lobby");
    LobbyClient writer{"Player"};
};

// Keeps the entries of this test and the test server, in list order. The dash after the prefix
// matters: without it "Lobby1" would also match an entry of "Lobby10-Open".
std::vector<std::string> Mine(const std::vector<std::string>& entries, const Servers& servers) {
    std::vector<std::string> mine;
    for (const auto& entry : entries)
        if (entry.rfind(servers.prefix + "-", 0) == 0 || entry.rfind("LocalTest", 0) == 0)
            mine.push_back(entry);
    return mine;
}

TEST(ServerList, AnAdminSeesTheTestServerAndAPlayerDoesNot) {
    Servers servers;
    LobbyClient admin("Admin"), player("Player");
    admin.loading->myNickName = "Ann";
    ASSERT_TRUE(admin.OpenLobby({servers.Name("-Open"), "LocalTest"}));
    EXPECT_EQ(admin.list->nickNameHolder->text, "Ann");
    ASSERT_TRUE(player.OpenLobby({servers.Name("-Open")}));
    EXPECT_TRUE(admin.world.GetLog().Contains("User role: Admin"));
    EXPECT_TRUE(player.world.GetLog().Contains("User role: Player"));

    const std::vector<std::string> shown = {
        servers.Name("-Busy") + " 50 /50", servers.Name("-Closed") + " 0 /50",
        servers.Name("-Open") + " 49 /50", servers.Name("-Port") + " 1 /50"};
    std::vector<std::string> withTest = shown;
    // Comes last because the list is sorted by key: after the shared "Lo", the "b" of "Lobby"
    // sorts before the "c" of "LocalTest".
    withTest.push_back("LocalTest 0 /10");
    EXPECT_EQ(Mine(admin.Entries(), servers), withTest);
    EXPECT_EQ(Mine(player.Entries(), servers), shown);
}

TEST(ServerList, EveryChangeRedrawsTheListAndAnIncompleteRecordLeavesItAsItWas) {
    Servers servers;
    LobbyClient player("Player");
    ASSERT_TRUE(player.OpenLobby({servers.Name("-Open")}));

    // Only one field below the record changes, and the whole entry has to follow, from "49 /50" to
    // "12 /50".
    ASSERT_TRUE(Write(player.world, *player.backend,
                      "servers/" + servers.Name("-Open") + "/serverOnline", "12"));
    ASSERT_TRUE(player.Pump([&] {
        auto entries = player.Entries();
        // Exactly one match is asked for, so a redraw that adds new entries without removing the
        // old ones would fail here.
        return std::count(entries.begin(), entries.end(), servers.Name("-Open") + " 12 /50") == 1;
    }));

    // Taken after the count of 12 has arrived, so the later comparison does not pick up that
    // change as a difference.
    auto before = player.Entries();
    nlohmann::json broken = ServerRecord("1", "50");
    broken.erase("serverIP");
    ASSERT_TRUE(Write(player.world, *player.backend, "servers/" + servers.Name("-Broken"), broken));
    // The log line is the sign that the update reached the client. Comparing the list earlier
    // would pass simply because nothing had arrived yet.
    ASSERT_TRUE(player.Pump([&] {
        return player.world.GetLog().Contains("'" + servers.Name("-Broken") + "' is incomplete");
    }));
    EXPECT_EQ(player.Entries(), before);
    // Null replaces the broken record because the backend is shared: as shown above, an incomplete
    // record keeps a list from being redrawn, and later tests need theirs to change.
    ASSERT_TRUE(
        Write(player.world, *player.backend, "servers/" + servers.Name("-Broken"), nullptr));
}

// The ASSERT leaves only this helper, so after a missing entry the test runs on into its next
// wait.
void Tap(LobbyClient& client, const std::string& name) {
    engine::GameObject* entry = client.Entry(name);
    ASSERT_NE(entry, nullptr) << name;
    entry->GetComponent<engine::Button>()->Click();
}

TEST(ServerList, JoiningChecksMaintenanceAndAFreshCountBeforeConnecting) {
    Servers servers;
    LobbyClient player("Player");
    ASSERT_TRUE(player.OpenLobby({servers.Name("-Open")}));
    engine::Log& log = player.world.GetLog();
    engine::GameObject* full = player.list->serverIsFullPanel.Get();
    engine::GameObject* maintenance = player.list->serverIsOnMaintenance.Get();
    ASSERT_TRUE(full && maintenance);

    // Maintenance answers at once, without asking the backend.
    Tap(player, servers.Name("-Closed"));
    EXPECT_TRUE(maintenance->ActiveSelf());
    EXPECT_FALSE(full->ActiveSelf());
    // Each panel is closed by hand after its check, so that the next one cannot pass on a panel
    // left open by an earlier tap.
    maintenance->SetActive(false);

    // Unlike maintenance, a full server is found out by asking the backend, so the answer needs
    // pumping.
    Tap(player, servers.Name("-Busy"));
    ASSERT_TRUE(player.Pump([&] { return log.Contains("Server full"); }));
    EXPECT_TRUE(full->ActiveSelf());
    full->SetActive(false);

    // A port that is not a number is refused before anything changes.
    Tap(player, servers.Name("-Port"));
    ASSERT_TRUE(player.Pump([&] { return log.Contains("Invalid server port '77x'"); }));
    EXPECT_FALSE(player.loading->LoadingPanelOpen());
    // The name must stay empty on a refusal, since it is what the client later reports as the
    // server that it is joining.
    EXPECT_TRUE(player.loading->currentServerName.empty());
    EXPECT_FALSE(player.manager->Connecting());

    // The count is read afresh and held against the maximum the list showed: 50 of a shown 60
    // may join, 50 of a shown 50 may not.
    player.list->ConnectToServer("127.0.0.1", "7001", servers.Name("-Busy"), false, "50");
    // The tap on the full server logged the line once already, so this refusal is the second.
    // Waiting for the mere presence of the line would end at once.
    ASSERT_TRUE(player.Pump([&] { return log.Count("Server full") == 2; }));
    // The maximum comes in as text from the list entry. When it is not a number the count cannot
    // be compared, and the join is refused instead of let through.
    player.list->ConnectToServer("127.0.0.1", "7001", servers.Name("-Busy"), false, "sixty");
    ASSERT_TRUE(player.Pump([&] { return log.Contains("is not a number"); }));
    EXPECT_FALSE(player.manager->Connecting());

    // 49 of 50 leaves one place, so this is the tap that goes through all the checks.
    Tap(player, servers.Name("-Open"));
    ASSERT_TRUE(player.Pump([&] { return player.manager->Connecting(); }));
    EXPECT_EQ(player.loading->currentServerName, servers.Name("-Open"));
    EXPECT_TRUE(player.loading->LoadingPanelOpen());
    EXPECT_EQ(player.loading->ProgressText(), "Loading scene...");
    EXPECT_EQ(player.manager->networkAddress, "127.0.0.1");
    EXPECT_EQ(player.manager->networkPort, 7003);
    // This test starts no game server on that port, so the attempt ends by itself. The map was
    // loaded for the join and stays, and the list went away with the lobby scene.
    ASSERT_TRUE(player.Pump([&] { return !player.manager->Connecting(); }));
    EXPECT_EQ(engine::SceneLoader::Of(player.world).ActiveSceneName(), "Map1");
    EXPECT_EQ(player.world.FindObjectOfType<game::ServerListUpdater>(), nullptr);
}

TEST(ServerList, WithoutASignedInUserThereIsNoList) {
    LobbyClient guest("Player");
    // The session ends before the lobby is loaded, so the list finds no user when it first asks
    // for the servers.
    guest.backend->SignOut();
    guest.loading->LoadSceneLocal(game::SceneName::LobbyScene);
    ASSERT_TRUE(guest.Pump([&] { return guest.world.GetLog().Contains("Failed to get servers"); }));
}

TEST(HeadlessBot, TapsTheFirstServerItMayJoin) {
    Servers servers;
    LobbyClient bot("Player");
    game::HeadlessBot& driver = game::HeadlessBot::Install(bot.world);
    driver.reportInterval = 1;
    ASSERT_TRUE(bot.OpenLobby({servers.Name("-Open")}));
    // Full, maintenance and hidden servers are passed over; other tests' servers may sort
    // first, so only the choice among ours is certain.
    std::string name;
    // The rule is asked directly while the list is open, and its answer is then compared with the
    // server that the bot tapped by itself.
    ASSERT_NE(game::HeadlessBot::FirstJoinableEntry(*bot.list, &name), nullptr);
    ASSERT_TRUE(
        bot.Pump([&] { return driver.GetPhase() != game::HeadlessBot::Phase::WaitingForList; }));
    EXPECT_EQ(driver.JoinedServer(), name);
    EXPECT_NE(name, servers.Name("-Busy"));
    EXPECT_NE(name, servers.Name("-Closed"));
    EXPECT_NE(name, "LocalTest");
    EXPECT_TRUE(bot.world.GetLog().Contains("Bot: joining " + name));
    // No game server runs behind the record, so the bot has to report that it has no character
    // instead of stopping or waiting silently.
    ASSERT_TRUE(bot.Pump(
        [&] { return bot.world.GetLog().Contains("Bot: not connected, no character yet"); }));
}

TEST(ServerList, PortsAreWholeNumbersFromOneTo65535) {
    // A refused text is turned into 0 by value_or, which is itself no valid port, so 0 in a pair
    // means refused. 65536 is one past the largest 16-bit number, and " 7777" shows that leading
    // spaces are not skipped.
    for (auto [text, port] : {std::pair{"7777", 7777}, std::pair{"1", 1}, std::pair{"65535", 65535},
                              std::pair{"0", 0}, std::pair{"65536", 0}, std::pair{"-1", 0},
                              std::pair{"", 0}, std::pair{"77x", 0}, std::pair{" 7777", 0}})
        EXPECT_EQ(game::ServerListUpdater::ParsePort(text).value_or(0), port) << text;
}

}  // namespace
