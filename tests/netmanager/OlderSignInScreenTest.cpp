/*
 * Drives the older sign-in screen the way a player would, from its title window to the signed-in
 * window, and checks what a restart of the program remembers. OlderScreenRun stands for one start:
 * it loads the scene, finds the screen and its windows, and offers helpers that type and click by
 * a path below the screen's object. SignIn pumps the world until the screen is no longer busy, so
 * the checks after it see an outcome and not a request under way. A second run on the same folder
 * and device id plays the restart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/assets/SceneLoader.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/signin/Account.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/AuthorizationBackend.hpp"
#include "game/accounts/signin/ConnectionBackend.hpp"
#include "game/accounts/signin/ErrorManager.hpp"
#include "game/accounts/signin/UIManager.hpp"
#include "tests/netmanager/ClientMachine.hpp"

namespace {

using namespace netmanager_test;
using game::ErrorManager;

// One start of the client at the scene that holds the older sign-in screen.
struct OlderScreenRun : ClientMachine {
    // The step after loading gives the scene one frame before the lookups. A pointer stays null
    // when the scene holds no such object, so a test should check screen before it uses the
    // helpers, which follow it unchecked.
    OlderScreenRun(const std::filesystem::path& machine, const std::string& deviceId)
        : ClientMachine(machine, deviceId) {
        engine::SceneLoader::Of(world).LoadScene("OlderSignInScene");
        world.Step(1.0 / 60);
        screen = world.FindObjectOfType<game::AuthorizationBackend>();
        windows = world.FindObjectOfType<game::UIManager>();
    }

    // Gives the index of the first active window, or -1 when none is active. If two were active at
    // once, the lower index would hide the higher one.
    int Shown() const {
        for (std::size_t i = 0; i < windows->windows.size(); ++i)
            if (windows->windows[i]->ActiveSelf()) return static_cast<int>(i);
        return -1;
    }
    std::string Error() const { return screen->errorManager->error->text; }
    // A failed ASSERT returns from this helper only. The calling test goes on, so a missing button
    // also shows up in the checks that follow.
    void Tap(const std::string& button) {
        auto* found = screen->GetGameObject().FindChildComponent<engine::Button>(button);
        ASSERT_NE(found, nullptr) << button;
        found->Click();
    }
    void Type(const std::string& input, const std::string& text) {
        screen->GetGameObject().FindChildComponent<engine::InputField>(input)->SetText(text);
    }
    // The result of Pump is dropped, so a sign-in that does not finish shows as a wrong window or
    // message in the caller's next check.
    void SignIn(const std::string& email, const std::string& password) {
        Type("SignIn/Email", email);
        Type("SignIn/Password", password);
        Tap("SignIn/Go");
        Pump([&] { return !screen->IsBusy(); });
    }

    game::AuthorizationBackend* screen = nullptr;
    game::UIManager* windows = nullptr;
};

// The 80 codes from -1 to 78 go into a set, which folds equal texts together, so two codes sharing
// a message make it smaller.
TEST(OlderSignInErrorsTest, CodesMinusOneTo78PickTheirOwnMessageAndOthersTheDefault) {
    std::set<std::string> table;
    for (int code = -1; code <= 78; ++code) table.insert(ErrorManager::MessageFor(code));
    EXPECT_EQ(table.size(), std::size_t(ErrorManager::kMessageCount));
    const std::string& fallback = ErrorManager::MessageFor(79);
    EXPECT_EQ(table.count(fallback), 0u);
    // These lie on both sides of the range. The two int limits matter to a lookup that shifts the
    // code before checking it, since the shifted value could overflow.
    for (int code : {-2, 79, backend::BackendError::kNetwork, INT_MAX, INT_MIN})
        EXPECT_EQ(ErrorManager::MessageFor(code), fallback) << code;
}

TEST(OlderSignInScreenTest, SignsInRemembersBothAndSignsInByItselfOnTheNextStart) {
    TempFolder machine;
    const std::string email = FreshEmail("older");
    // SignUp takes no password, so this has to be the text that it gives to new accounts, or the
    // right sign-in below is refused.
    const std::string password = "secret-pass-1";
    std::string uid;
    {
        OlderScreenRun run(machine.Path(), "phone-older");
        ASSERT_NE(run.screen, nullptr);
        uid = SignUp(run.world, *run.backend, email);
        ASSERT_FALSE(uid.empty());
        // The account was made through the backend client and not through the screen. Ending that
        // session lets the screen start signed out.
        run.backend->SignOut();
        // The wait is longer than the delay of about one second that the restart below brackets
        // between 0.9 and 1.1 seconds.
        run.world.Run(1.5);  // nothing remembered: no sign-in of its own
        EXPECT_EQ(run.Shown(), 0);
        EXPECT_FALSE(run.backend->CurrentUser());

        run.Tap("Title/Start");
        EXPECT_EQ(run.Shown(), 1);
        run.SignIn(email, "wrong-password");
        EXPECT_EQ(run.Error(), ErrorManager::MessageFor(13));
        EXPECT_EQ(run.Shown(), 1);
        // A refused password must not be remembered, or the next start would try it by itself.
        EXPECT_FALSE(run.storage->Read(game::AuthManager::kPasswordName));

        run.SignIn(email, password);
        EXPECT_EQ(run.Shown(), game::AuthorizationBackend::kSignedInWindow);
        EXPECT_EQ(run.Error(), "");
        ASSERT_TRUE(game::ConnectionBackend::Of(run.world).User);
        EXPECT_EQ(game::ConnectionBackend::Of(run.world).User->uid, uid);
        EXPECT_EQ(run.storage->Read(game::AuthManager::kPasswordName), password);

        // The signed-in window's form writes the older profile, and only the user's own.
        run.Type("Account/Name", "Ann");
        run.Type("Account/Age", "31");
        run.Tap("Account/Save");
        auto& shipped = Shipped();
        // The age is typed as the text "31" and has to arrive as the number 31. No input was typed
        // for the score, which is expected as 0.
        const nlohmann::json written = {{"name", "Ann"}, {"age", 31}, {"score", 0}};
        // The record is read with the service credential from another world, so the comparison is
        // with what the backend stored and not with what the client holds.
        EXPECT_TRUE(PumpUntil(shipped.adminWorld, [&] {
            return Read(shipped.adminWorld, *shipped.service, uid) == written;
        }));
    }
    // The first run has ended with its block, so the file is read as that start left it.
    const std::string preferences =
        engine::ReadFileText(machine.Path() / "preferences.json").value_or("");
    EXPECT_NE(preferences.find(email), std::string::npos);
    EXPECT_EQ(preferences.find(password), std::string::npos);

    OlderScreenRun again(machine.Path(), "phone-older");
    // At 0.9 seconds nothing may have begun. The further 0.2 passes the one-second mark, and from
    // there the remembered sign-in must reach window 2 without a tap.
    again.world.Run(0.9);
    EXPECT_FALSE(again.screen->IsBusy());
    EXPECT_FALSE(again.backend->CurrentUser());
    again.world.Run(0.2);
    EXPECT_TRUE(again.Pump([&] { return again.Shown() == 2; }));
    EXPECT_FALSE(again.LogHas(password));
}

TEST(OlderSignInScreenTest, ABlockedDeviceIsToldSoAndAnIdIsNeverAPath) {
    TempFolder machine;
    auto& shipped = Shipped();
    // The last part of the path is the device id that the run below starts with, which is how the
    // block finds its phone.
    ASSERT_TRUE(Await<backend::Done>(shipped.adminWorld, [&](auto done) {
                    shipped.admin->Update("blocked_devices/phone-older-blocked",
                                          {{"Blocked", true}}, {}, done);
                }).Ok());
    const std::string email = FreshEmail("older-blocked");
    // A separate client makes the account, so the account exists and its password is right. That
    // leaves the device as the reason for the refusal.
    auto maker = MakeClient(shipped.adminWorld, shipped.process->Port());
    ASSERT_FALSE(SignUp(shipped.adminWorld, *maker, email).empty());
    OlderScreenRun run(machine.Path(), "phone-older-blocked");
    run.Tap("Title/Start");
    run.SignIn(email, "secret-pass-1");
    EXPECT_EQ(run.Error(), "Device is blocked.");
    EXPECT_NE(run.Shown(), game::AuthorizationBackend::kSignedInWindow);

    auto* account = run.world.FindObjectOfType<game::Account>();
    ASSERT_NE(account, nullptr);
    // With the slash, the id would name a place deeper in the tree instead of one key below it.
    // The log is checked without pumping, so the refusal has to happen within the call.
    account->UpdateDataAccount("Eve", 1, "users/someone");
    EXPECT_TRUE(run.LogHas("Account: the id must be one key"));
}

}  // namespace
