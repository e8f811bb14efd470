#include <gtest/gtest.h>

#include "apps/standin/ProviderStandin.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "engine/present/ui/InputField.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/signin/ProviderLogin.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/StandinProcess.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/provider/ProviderPhone.hpp"

namespace {

using provider_test::ProviderPhone;
constexpr const char* kFirstIdentity = "rowan@standin.test";

// The stand-in provider and a backend that trusts its keys, with the shipped rules, as ./run
// starts them; an administrator may write device bans.
class ProviderSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Admin(data, "dev-account ops --role Admin --protected " +
                                  (folder.Path() / "ops").string()),
                  0);
        auto options = BackendProcess::TestOptions();
        options.insert(
            options.end(),
            {"--display-name-path", "users/{uid}/nickname", "--provider-keys",
             (folder.Path() / "standin" / ProviderStandin::kKeySetFile).string(),
             "--provider-issuer", standin.Address(), "--provider-audience", "farhollow-phone"});
        process = std::make_unique<BackendProcess>(data, GameRules(), options);
        http = std::make_unique<TestHttp>(process->Port());
    }
    std::unique_ptr<ProviderPhone> Phone(const std::string& deviceId, int choice = 0) {
        return std::make_unique<ProviderPhone>(folder.Path() / deviceId, deviceId, process->Port(),
                                               standin.Address(), choice);
    }
    nlohmann::json AdminSession() {
        auto credentials = nlohmann::json::parse(
            engine::ProtectedStorage(folder.Path() / "ops").Read("dev-account-ops").value_or("{}"));
        return http
            ->Json("POST", "/v1/auth/signin",
                   {{"email", credentials["email"]}, {"password", credentials["password"]}})
            .body;
    }

    TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    StandinProcess standin{folder.Path() / "standin", folder.Path() / "standin.log"};
    std::unique_ptr<BackendProcess> process;
    std::unique_ptr<TestHttp> http;
};

TEST_F(ProviderSignInTest, ANewIdentityRegistersOnceAndReturnsAsTheSameAccount) {
    std::string uid;
    {
        auto phone = Phone("phone-new");
        ASSERT_TRUE(phone->login);
        phone->SignIn();
        ASSERT_TRUE(phone->profile->createNicknamePanel->ActiveSelf());
        EXPECT_FALSE(phone->login->authPanel->ActiveSelf());
        // No account: one registration, then the one repeated sign-in that succeeds.
        EXPECT_EQ(phone->LogCount("User registered successfully: " + std::string(kFirstIdentity)),
                  1u);
        EXPECT_EQ(phone->LogCount("User logged in successfully: "), 1u);
        // Neither the ID token nor the code reaches the log ("eyJ" starts every token).
        EXPECT_FALSE(phone->LogHas("eyJ"));
        phone->profile->nicknameInput->SetText("Rowan");
        phone->profile->SaveNicknameAndClosePanel();
        ASSERT_TRUE(phone->Pump([&] { return phone->InLobby(); }));
        uid = phone->backend->CurrentUser()->uid;
    }
    auto again = Phone("phone-new");
    again->SignIn();
    ASSERT_TRUE(again->Pump([&] { return again->InLobby(); }));
    EXPECT_EQ(again->backend->CurrentUser()->uid, uid);
    EXPECT_FALSE(again->LogHas("User registered successfully: "));
    EXPECT_TRUE(again->LogHas("Nickname loaded: Rowan"));
}

TEST_F(ProviderSignInTest, ACancelOrAProviderFailureBringsTheSignInPanelBack) {
    struct Case {
        const char* line;
        std::string issuer;
        int choice;
    };
    for (const auto& [line, issuer, choice] :
         {Case{"Login Cancelled", standin.Address(), game::HeadlessProviderBrowser::kCancel},
          Case{"Got Error: NETWORK_ERROR ", "http://127.0.0.1:1", 0}}) {
        SCOPED_TRACE(line);
        ProviderPhone phone(folder.Path() / "phone-stop", "phone-stop", process->Port(), issuer,
                            choice);
        phone.SignIn();
        EXPECT_TRUE(phone.LogHas(line));
        EXPECT_TRUE(phone.login->authPanel->ActiveSelf());
        EXPECT_FALSE(phone.backend->CurrentUser());
        if (choice != game::HeadlessProviderBrowser::kCancel) continue;
        // The next attempt may choose an identity after all.
        phone.browser->Choose(1);
        phone.SignIn();
        EXPECT_TRUE(phone.profile->createNicknamePanel->ActiveSelf());
    }
}

TEST_F(ProviderSignInTest, APasswordAccountsAddressIsRefusedAndTheAccountLeftAlone) {
    const auto owner = http->SignUp(kFirstIdentity, "secret-of-the-owner");
    auto phone = Phone("phone-clash");
    phone->SignIn();
    EXPECT_TRUE(phone->LogHas("Registration failed: "));
    EXPECT_TRUE(phone->LogHas("Authentication with the backend failed: "));
    EXPECT_TRUE(phone->login->authPanel->ActiveSelf());
    EXPECT_FALSE(phone->backend->CurrentUser());
    auto signIn = http->Json("POST", "/v1/auth/signin",
                             {{"email", kFirstIdentity}, {"password", "secret-of-the-owner"}});
    ASSERT_EQ(signIn.status, 200);
    EXPECT_EQ(signIn.body["uid"], owner["uid"]);
}

TEST_F(ProviderSignInTest, ABlockedDeviceSeesTheBanScreenAndNoProfileIsRead) {
    ASSERT_EQ(http->Json("PATCH", "/v1/db/blocked_devices/phone-banned",
                         {{"Blocked", true}, {"Reason", "test"}}, TestHttp::Bearer(AdminSession()))
                  .status,
              200);
    {
        // The identity has an account, made from another phone.
        auto other = Phone("phone-other");
        other->SignIn();
        ASSERT_TRUE(other->profile->createNicknamePanel->ActiveSelf());
    }
    auto phone = Phone("phone-banned");
    phone->SignIn();
    EXPECT_TRUE(phone->login->BANMassageCanvasObject->ActiveSelf());
    EXPECT_TRUE(phone->LogHas("Device is blocked."));
    EXPECT_FALSE(phone->login->authPanel->ActiveSelf());
    EXPECT_TRUE(game::SignedInUser::Of(phone->world).userId.empty());
    EXPECT_FALSE(phone->profile->createNicknamePanel->ActiveSelf());
}

}  // namespace
