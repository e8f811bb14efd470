/*
 * Checks that blocked devices and banned accounts are kept out at sign-in, sign-up and refresh,
 * and let in again once the block or ban is lifted. SetUp makes a developer account with the admin
 * tool before the service starts, then signs in as that account and creates a player with a
 * profile. Devices are blocked by writing records over HTTP with the developer's token, while
 * accounts are banned by running the admin tool on the data folder of the running service.
 */
#include <gtest/gtest.h>

#include "engine/core/ReadFileText.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

constexpr int kAccountBanned = 19;
constexpr int kDeviceBlocked = 20;

class BanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Admin(data, "dev-account ops --protected " + protectedFolder.string()), 0);
        process = std::make_unique<BackendProcess>(data, GameRules());
        http = std::make_unique<TestHttp>(process->Port());
        // The admin tool left the generated credentials in protected storage, which is the only
        // place the test can learn the password from.
        auto credentials = nlohmann::json::parse(
            *engine::ProtectedStorage(protectedFolder).Read("dev-account-ops"));
        admin = http->Json("POST", "/v1/auth/signin",
                           {{"email", credentials["email"]}, {"password", credentials["password"]}})
                    .body;
        player = http->SignUp("player@example.com");
        ASSERT_EQ(http->Json("POST", "/v1/call/profile.create", {{"nickname", "Player"}},
                             TestHttp::Bearer(player))
                      .status,
                  200);
    }

    HttpAnswer SignIn(const std::string& deviceId) {
        return http->Json(
            "POST", "/v1/auth/signin",
            {{"email", "player@example.com"}, {"password", "secret1"}, {"deviceId", deviceId}});
    }
    // PATCH writes only the fields given, with the developer's session; the device id is the
    // record's key.
    void Block(const std::string& deviceId, const nlohmann::json& record) {
        ASSERT_EQ(http->Json("PATCH", "/v1/db/blocked_devices/" + deviceId, record,
                             TestHttp::Bearer(admin))
                      .status,
                  200);
    }

    TempFolder folder;
    // Both paths are built from `folder`, so it has to be declared before them. Being first, it is
    // also removed last, after the process has stopped.
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path protectedFolder = folder.Path() / "protected";
    std::unique_ptr<BackendProcess> process;
    std::unique_ptr<TestHttp> http;
    nlohmann::json admin, player;
};

TEST_F(BanTest, ADeviceIsBlockedExactlyWhenItsRecordHoldsBlockedTrue) {
    Block("phone-true", {{"Blocked", true}, {"Reason", "cheat"}});
    Block("phone-false", {{"Blocked", false}, {"Reason", "lifted"}});
    Block("phone-none", {{"Reason", "noted"}});
    struct Case {
        std::string deviceId;
        int status, code;
    };
    // Only a record with Blocked set to true blocks; false, a missing field, a missing record or
    // an empty device id let the player in. An id with a slash, which would split the record's
    // path, or with 129 characters is refused as malformed with code 1.
    for (const auto& [deviceId, status, code] :
         {Case{"phone-true", 403, kDeviceBlocked}, Case{"phone-false", 200, 0},
          Case{"phone-none", 200, 0}, Case{"phone-unknown", 200, 0}, Case{"", 200, 0},
          Case{"a/b", 400, 1}, Case{std::string(129, 'x'), 400, 1}}) {
        auto answer = SignIn(deviceId);
        EXPECT_EQ(answer.status, status) << deviceId;
        EXPECT_EQ(answer.Code(), code) << deviceId;
    }
    // The ban is told only to whoever proves the account.
    auto wrong = http->Json("POST", "/v1/auth/signin",
                            {{"email", "player@example.com"},
                             {"password", "wrong-password"},
                             {"deviceId", "phone-true"}});
    // Code 13 and not 20: the password is checked before the device.
    EXPECT_EQ(wrong.Code(), 13);
    // A blocked device makes no new accounts either.
    EXPECT_EQ(
        http->Json(
                "POST", "/v1/auth/signup",
                {{"email", "new@example.com"}, {"password", "secret1"}, {"deviceId", "phone-true"}})
            .Code(),
        kDeviceBlocked);
}

TEST_F(BanTest, ABannedAccountNeitherSignsInNorRefreshesUntilTheBanIsLifted) {
    const std::string uid = player["uid"];
    auto refresh = [&](const nlohmann::json& grant, const std::string& deviceId) {
        return http->Json("POST", "/v1/auth/refresh",
                          {{"refreshToken", grant["refreshToken"]}, {"deviceId", deviceId}});
    };
    // This refresh token is issued before the ban, so its refusal below shows that a ban also
    // reaches existing sign-ins.
    auto before = SignIn("phone-1").body;
    ASSERT_EQ(Admin(data, "ban-account " + uid), 0);
    EXPECT_EQ(SignIn("phone-1").Code(), kAccountBanned);
    EXPECT_EQ(refresh(before, "phone-1").Code(), kAccountBanned);
    // A blocked device is answered first.
    Block("phone-2", {{"Blocked", true}});
    // With both a ban and a block in force the device's code wins, so the order is password,
    // device, account.
    EXPECT_EQ(SignIn("phone-2").Code(), kDeviceBlocked);
    // The session token from SetUp still reads data during the ban, and lets the player see the
    // flag on their own record.
    EXPECT_EQ(
        http->Send("GET", "/v1/db/users/" + uid + "/Banned", {}, TestHttp::Bearer(player)).body,
        nlohmann::json({{"exists", true}, {"value", true}, {"children", nlohmann::json::array()}}));

    ASSERT_EQ(Admin(data, "ban-account " + uid + " --off"), 0);
    auto after = SignIn("phone-1");
    ASSERT_EQ(after.status, 200);
    EXPECT_EQ(refresh(after.body, "phone-1").status, 200);
    // The sign-in came from an allowed device; what counts is the device named in the refresh
    // itself.
    EXPECT_EQ(refresh(SignIn("phone-1").body, "phone-2").Code(), kDeviceBlocked);

    // An unknown account and a missing argument both end the tool with status 2.
    EXPECT_EQ(Admin(data, "ban-account NoSuchAccount"), 2);
    EXPECT_EQ(Admin(data, "ban-account"), 2);
}

TEST_F(BanTest, LiftingTheBanOfAnAccountWithoutProfileLeavesItWithoutOne) {
    auto fresh = http->SignUp("fresh@example.com");
    const std::string uid = fresh["uid"];
    ASSERT_EQ(Admin(data, "ban-account " + uid), 0);
    // The ban has put a record under the user's path although no profile exists, and creating one
    // is refused while it stands.
    EXPECT_EQ(http->Json("POST", "/v1/call/profile.create", {{"nickname", "Fresh"}},
                         TestHttp::Bearer(fresh))
                  .status,
              409);
    ASSERT_EQ(Admin(data, "ban-account " + uid + " --off"), 0);
    // Lifting has to remove the flag and not store false, or a leftover record would make the
    // account look as if it had a profile.
    EXPECT_FALSE(
        http->Send("GET", "/v1/db/users/" + uid, {}, TestHttp::Bearer(fresh)).body["exists"]);
    EXPECT_EQ(http->Json("POST", "/v1/call/profile.create", {{"nickname", "Fresh"}},
                         TestHttp::Bearer(fresh))
                  .body["result"]["status"],
              "created");
}

}  // namespace
