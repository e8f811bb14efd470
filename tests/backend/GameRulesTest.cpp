#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/ReadFileText.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

const std::string kServiceKey = "Service a-service-key-for-game-servers-0123456789";

class GameRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Admin(data, "set-server LocalTest --ip 127.0.0.1 --port 7777 --max 50"), 0);
        ASSERT_EQ(Admin(data, "dev-account ops --protected " + protectedFolder.string()), 0);
        std::ofstream(folder.Path() / "service.key") << kServiceKey.substr(8) << "\n";
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(),
                       {"--service-key-file", (folder.Path() / "service.key").string()});
        backendProcess = std::make_unique<BackendProcess>(data, GameRules(), options);
        http = std::make_unique<TestHttp>(backendProcess->Port());
        player = http->SignUp("player@example.com");
        other = http->SignUp("other@example.com");
        auto credentials = nlohmann::json::parse(
            *engine::ProtectedStorage(protectedFolder).Read("dev-account-ops"));
        admin = http->Json("POST", "/v1/auth/signin",
                           {{"email", credentials["email"]}, {"password", credentials["password"]}})
                    .body;
    }

    int Put(const std::string& path, const nlohmann::json& value, const nlohmann::json& who) {
        return http->Json("PUT", "/v1/db/" + path, value, TestHttp::Bearer(who)).status;
    }

    TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path protectedFolder = folder.Path() / "protected";
    std::unique_ptr<BackendProcess> backendProcess;
    std::unique_ptr<TestHttp> http;
    nlohmann::json player, other, admin;
};

// Who asks, as bits of a mask.
enum Who { Owner = 1, Other = 2, AdminRole = 4, Anonymous = 8, Service = 16 };
constexpr int kSignedIn = Owner | Other | AdminRole;

TEST_F(GameRulesTest, EveryRecordIsReadAndWrittenOnlyByWhomItsRulesName) {
    const std::string uid = player["uid"];
    const nlohmann::json ban = {
        {"Blocked", true}, {"Reason", "cheating"}, {"Timestamp", "2026-01-02T03:04:05Z"}};
    const nlohmann::json server = {{"serverOnline", "0"},
                                   {"serverIP", "10.0.0.3"},
                                   {"serverPort", "7779"},
                                   {"maxOnline", ""},
                                   {"maintenance", false}};
    struct Case {
        std::string path;
        nlohmann::json value;
        int readers, writers;
    };
    const std::vector<Case> cases = {
        {"users/" + uid, {{"nickname", "Mine"}}, Owner | Service, 0},
        {"users/" + uid + "/donateBalance", 5000, Owner | Service, 0},
        {"users/" + uid + "/deviceIDs", {"phone"}, Owner | Service, 0},
        {"users/" + uid + "/Banned", false, Owner | Service, 0},
        {"users", {{uid, {{"role", "Admin"}}}}, Service, 0},
        {"shop/knife",
         {{"skinName", "Gold"}, {"modelId", 3}, {"price", 1}},
         kSignedIn | Service,
         0},
        {"servers", {}, kSignedIn | Service, 0},
        {"servers/Second", server, kSignedIn | Service, AdminRole},
        {"servers/Second/maintenance", true, kSignedIn | Service, AdminRole},
        {"blocked_devices/phone-1", ban, kSignedIn | Service, AdminRole},
        {"blocked_devices", {{"phone-2", ban}}, Service, 0},
        {"nicknames", {{"TWluZQ", uid}}, Service, 0},
        {"receipts", {{"r1", true}}, Service, 0},
        {uid, {{"name", "Ann"}, {"age", 30}, {"score", 7}}, Service, Owner},
        {uid + "/score", 8, Service, Owner},
    };
    const std::vector<std::pair<Who, std::string>> callers = {{Owner, TestHttp::Bearer(player)},
                                                              {Other, TestHttp::Bearer(other)},
                                                              {AdminRole, TestHttp::Bearer(admin)},
                                                              {Anonymous, ""},
                                                              {Service, kServiceKey}};
    for (const auto& c : cases) {
        for (const auto& [who, credential] : callers) {
            SCOPED_TRACE(c.path + " as " + std::to_string(who));
            EXPECT_EQ(http->Send("GET", "/v1/db/" + c.path, {}, credential).status,
                      c.readers & who ? 200 : 403);
            if (c.value.is_null()) continue;
            EXPECT_EQ(http->Json("PUT", "/v1/db/" + c.path, c.value, credential).status,
                      c.writers & who ? 200 : 403);
        }
    }
}

TEST_F(GameRulesTest, WrittenRecordsHoldOnlyTheirOwnKeysInTheirOwnForms) {
    const std::string uid = player["uid"];
    struct Case {
        std::string path;
        nlohmann::json value;
        bool admitted;
    };
    const std::vector<Case> cases = {
        // A new record's count comes first, before its maximum exists; the maximum may be empty.
        {"servers/Third/serverOnline", "0", true},
        {"servers/Third/maxOnline", "", true},
        {"servers/Third/maxOnline", "12", true},
        {"servers/Third/maxOnline", "twelve", false},
        {"servers/Third/serverOnline", "13", false},
        {"servers/Third/owner", "me", false},
        {"blocked_devices/phone-3/Blocked", "yes", false},
        {"blocked_devices/phone-3/Timestamp", "2026-01-02 03:04:05", false},
        {"blocked_devices/phone-3/Extra", 1, false},
        {uid + "/name", 5, false},
        {uid + "/email", "a@b.c", false},
    };
    for (const auto& c : cases) {
        const nlohmann::json& who = c.path.starts_with(uid) ? player : admin;
        EXPECT_EQ(Put(c.path, c.value, who), c.admitted ? 200 : 403) << c.path << " " << c.value;
    }
    // The record writer bans a device with one merged update; a second ban takes the later
    // reason and time and leaves other keys alone.
    auto patch = [&](const nlohmann::json& fields) {
        return http
            ->Json("PATCH", "/v1/db/blocked_devices/phone-4", fields, TestHttp::Bearer(admin))
            .status;
    };
    EXPECT_EQ(patch({{"Blocked", true}, {"Reason", "a"}, {"Timestamp", "2026-01-02T03:04:05Z"}}),
              200);
    EXPECT_EQ(patch({{"Reason", "b"}, {"Timestamp", "2026-02-02T03:04:05Z"}}), 200);
    auto record =
        http->Send("GET", "/v1/db/blocked_devices/phone-4", {}, TestHttp::Bearer(player)).body;
    EXPECT_EQ(record["value"],
              nlohmann::json(
                  {{"Blocked", true}, {"Reason", "b"}, {"Timestamp", "2026-02-02T03:04:05Z"}}));
}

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
        EXPECT_EQ(http->Json("PATCH", "/v1/db/servers/LocalTest", {{"serverOnline", value}},
                             TestHttp::Bearer(player))
                      .status,
                  403)
            << value;
    }
    EXPECT_EQ(
        http->Send("GET", "/v1/db/servers/LocalTest/serverOnline", {}, TestHttp::Bearer(player))
            .body["value"],
        "50");
    // A new key replaces the old one.
    ASSERT_EQ(Admin(data, "server-key LocalTest --out " + keyFile.string()), 0);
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
    EXPECT_EQ(Admin(data, "set-server Bad --ip 1.2.3.4 --port abc --max 5"), 2);
    EXPECT_EQ(Admin(data, "set-server Bad --ip 1.2.3.4 --port 7 --max"), 2);
    EXPECT_EQ(Admin(data, "nonsense"), 2);
    EXPECT_EQ(Admin(data, "dev-account ThisNameIsTooLong --protected " + protectedFolder.string()),
              2);
}

}  // namespace
