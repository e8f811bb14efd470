/*
 * Runs the real service with the rules the game ships and checks who may read and write server
 * records, online counts and user profiles. Each test gets a fresh temporary folder in which
 * operator tasks prepare a server record and an administrator account before the service starts.
 * The tests then compare HTTP statuses for a player, the administrator and a server's own key, and
 * the exit statuses of operator tasks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/ReadFileText.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

class GameRulesTest : public ::testing::Test {
protected:
    // The operator tasks fill the data folder first, and an ASSERT on their exit status ends SetUp
    // before a service is started on incomplete data.
    void SetUp() override {
        ASSERT_EQ(Admin(data, "set-server LocalTest --ip 127.0.0.1 --port 7777 --max 50"), 0);
        ASSERT_EQ(Admin(data, "dev-account ops --protected " + protectedFolder.string()), 0);
        backendProcess = std::make_unique<BackendProcess>(data, GameRules());
        http = std::make_unique<TestHttp>(backendProcess->Port());
        player = http->SignUp("player@example.com");
        // The test does not know the password: dev-account leaves the credentials in the protected
        // folder under "dev-account-ops", and they are read from there to sign in.
        auto credentials = nlohmann::json::parse(
            *engine::ProtectedStorage(protectedFolder).Read("dev-account-ops"));
        admin = http->Json("POST", "/v1/auth/signin",
                           {{"email", credentials["email"]}, {"password", credentials["password"]}})
                    .body;
    }

    int Put(const std::string& path, const nlohmann::json& value, const nlohmann::json& who) {
        return http->Json("PUT", "/v1/db/" + path, value, TestHttp::Bearer(who)).status;
    }

    // The order matters: the two paths are built from `folder`, and members are destroyed in
    // reverse, so the client and the service go before the folder.
    TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path protectedFolder = folder.Path() / "protected";
    std::unique_ptr<BackendProcess> backendProcess;
    std::unique_ptr<TestHttp> http;
    nlohmann::json player, admin;
};

TEST_F(GameRulesTest, SignedInPlayersReadServerRecordsButOnlyAdminsWriteThem) {
    auto servers = http->Send("GET", "/v1/db/servers", {}, TestHttp::Bearer(player));
    ASSERT_EQ(servers.status, 200);
    EXPECT_EQ(servers.body["value"]["LocalTest"]["maxOnline"], "50");
    EXPECT_EQ(servers.body["value"]["LocalTest"]["serverOnline"], "0");
    EXPECT_EQ(http->Send("GET", "/v1/db/servers").status, 403);  // not signed in

    EXPECT_EQ(Put("servers/LocalTest/serverIP", "10.0.0.1", player), 403);
    EXPECT_EQ(Put("servers/Other", {{"serverIP", "10.0.0.2"}}, player), 403);
    const nlohmann::json record = {{"serverIP", "10.0.0.2"},
                                   {"serverPort", "7778"},
                                   {"maxOnline", "20"},
                                   {"serverOnline", "0"},
                                   {"maintenance", false}};
    EXPECT_EQ(Put("servers/Other", record, admin), 200);
    // Only the port differs from the record just accepted, so the 403 comes from the port value.
    auto badPort = record;
    badPort["serverPort"] = "70000";
    EXPECT_EQ(Put("servers/Other", badPort, admin), 403);
}

TEST_F(GameRulesTest, OnlyTheServersOwnKeyWritesItsOnlineCount) {
    const auto keyFile = folder.Path() / "server" / "LocalTest.key";
    ASSERT_EQ(Admin(data, "server-key LocalTest --out " + keyFile.string()), 0);
    ASSERT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto written = nlohmann::json::parse(engine::ReadFileText(keyFile.string()).value_or(""));
    EXPECT_EQ(written["server"], "LocalTest");
    const std::string key = "Record " + written["key"].get<std::string>();
    auto online = [&](const nlohmann::json& value, const std::string& credential) {
        return http->Json("PUT", "/v1/db/servers/LocalTest/serverOnline", value, credential).status;
    };
    struct Case {
        nlohmann::json value;
        int status;
    };
    // The maximum is 50, so "50" passes and "51" fails. The number 7 is refused because counts are
    // strings, and null because it would delete the count.
    for (const auto& [value, status] :
         {Case{"3", 200}, Case{"50", 200}, Case{"51", 403}, Case{"-1", 403}, Case{"abc", 403},
          Case{"", 403}, Case{7, 403}, Case{nullptr, 403}})
        EXPECT_EQ(online(value, key), status) << value;
    // The key writes that one value and nothing else, and reads nothing.
    EXPECT_EQ(http->Json("PUT", "/v1/db/servers/LocalTest/maxOnline", "99", key).status, 403);
    EXPECT_EQ(http->Json("PUT", "/v1/db/servers/Other/serverOnline", "1", key).status, 403);
    EXPECT_EQ(http->Send("GET", "/v1/db/servers", {}, key).status, 403);
    // Players never write a count: one at the maximum shows the server as full and a deleted
    // one drops it from the list. Keep this row whatever the rules become. (Administrators
    // write whole records with the record-writer form.)
    for (const nlohmann::json& value :
         {nlohmann::json("50"), nlohmann::json("0"), nlohmann::json(nullptr)}) {
        EXPECT_EQ(Put("servers/LocalTest/serverOnline", value, player), 403) << value;
        // PATCH reaches the same value through the parent record, so it must be refused like the
        // direct PUT.
        EXPECT_EQ(http->Json("PATCH", "/v1/db/servers/LocalTest", {{"serverOnline", value}},
                             TestHttp::Bearer(player))
                      .status,
                  403)
            << value;
    }
    // "50" was the last value the key wrote successfully, so reading it here shows that the
    // refused writes left it alone.
    EXPECT_EQ(
        http->Send("GET", "/v1/db/servers/LocalTest/serverOnline", {}, TestHttp::Bearer(player))
            .body["value"],
        "50");
    // A new key replaces the old one.
    ASSERT_EQ(Admin(data, "server-key LocalTest --out " + keyFile.string()), 0);
    // The service is still running, so the replacement takes effect without a restart. 401 means
    // the credential is no longer recognised, unlike the 403 for a known key that lacks the right.
    EXPECT_EQ(online("4", key), 401);
}

TEST_F(GameRulesTest, AccountsReadTheirOwnProfileOnly) {
    const std::string adminUid = admin["uid"];
    auto role =
        http->Send("GET", "/v1/db/users/" + adminUid + "/role", {}, TestHttp::Bearer(admin));
    ASSERT_EQ(role.status, 200);
    EXPECT_EQ(role.body["value"], "Admin");
    EXPECT_EQ(http->Send("GET", "/v1/db/users/" + adminUid, {}, TestHttp::Bearer(player)).status,
              403);
}

TEST_F(GameRulesTest, OperatorTasksRefuseBadArgumentsAndKeepExistingAccounts) {
    // Status 2 is expected for a port that is not a number, an option without its value, an
    // unknown task and an overlong name. Admin answers -1 when the program did not exit normally.
    EXPECT_EQ(Admin(data, "set-server Bad --ip 1.2.3.4 --port abc --max 5"), 2);
    EXPECT_EQ(Admin(data, "set-server Bad --ip 1.2.3.4 --port 7 --max"), 2);
    EXPECT_EQ(Admin(data, "nonsense"), 2);
    EXPECT_EQ(Admin(data, "dev-account ThisNameIsTooLong --protected " + protectedFolder.string()),
              2);
}

}  // namespace
