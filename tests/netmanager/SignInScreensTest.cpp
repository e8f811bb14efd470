/*
 * Runs the shipped registration, sign-in and nickname screens against a real backend, from the
 * menu scene to the lobby. ClientRun is one start of the program: it puts up the two kept screens,
 * loads the menu, and gives the tests the manager behind each screen. A test registers, lets the
 * confirmation pass, signs in, saves a nickname if asked, and then waits for the lobby; building
 * another ClientRun on the same folder plays a restart. The last tests check the administrator's
 * record writer in the shared admin world and the play time format.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/FillAccountInfo.hpp"
#include "game/accounts/ServerRecordWriter.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"
#include "game/app/ProgramData.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/menu/MainMenu.hpp"
#include "tests/netmanager/ClientMachine.hpp"

namespace {

using namespace netmanager_test;
using game::AuthManager;
using game::UserProfileManager;

// One start of the client at the menu scene with the shipped screens, as the program makes
// them.
struct ClientRun : ClientMachine {
    // The menu's settings are given before its scene loads, so the way to the lobby is there when
    // the menu starts. The callback holds this object's address, so a run must stay where it was
    // built.
    ClientRun(const std::filesystem::path& machine, const std::string& deviceId)
        : ClientMachine(machine, deviceId) {
        game::MainMenu::UseSettings(
            world, {.openLobby = [this] { game::LoadingSceneManager::OpenLobby(world); }});
        // Both screens have to outlive the change from the menu to the lobby, since a sign-in
        // begins in one scene and ends in the other.
        for (const char* key : {"UserProfile", "SignInCanvas"})
            world.KeepAcrossScenes(*engine::Assets::Of(world).Instantiate(key));
        engine::SceneLoader::Of(world).LoadScene("MainMenu");
        world.Run(0.2);
        auth = world.FindObjectOfType<AuthManager>();
        profile = world.FindObjectOfType<UserProfileManager>();
    }

    void Type(engine::Ref<engine::InputField>& input, const std::string& text) {
        input->SetText(text);
    }
    // Empty means that the message panel is hidden, whatever text its label still holds. That lets
    // a test tell a message that has gone from one on show.
    std::string Error() const {
        auto* label = auth->errorMassageText->GetComponentInChildren<engine::Text>(true);
        return auth->errorMassageText->ActiveSelf() ? label->text : std::string();
    }
    std::string ProfileError() const {
        auto* label = profile->errorMassageText->GetComponentInChildren<engine::Text>(true);
        return profile->errorMassageText->ActiveSelf() ? label->text : std::string();
    }
    bool InLobby() { return engine::SceneLoader::Of(world).ActiveSceneName() == "LobbyScene"; }
    // Signs in with the inputs and waits for the sign-in's end.
    void SignIn(const std::string& email, const std::string& password, bool remember) {
        Type(auth->emailInput, email);
        Type(auth->passwordInput, password);
        auth->rememberMeToggle->SetIsOn(remember);
        auth->LoginButton();
        Pump([&] { return !auth->IsBusy(); });
        world.Run(0.1);  // the profile step decides on the next frame
    }

    // Both point to objects that the world owns, so they are good only as long as this run lives.
    AuthManager* auth = nullptr;
    UserProfileManager* profile = nullptr;
};

struct SignInScreensTest : ::testing::Test {
    // Makes an account through the registration screen.
    void Register(ClientRun& run, const std::string& email) {
        // Registration and sign-in type into the same e-mail and password inputs; only the
        // confirmation belongs to registration alone. The screen must therefore be switched before
        // the button is pressed.
        run.auth->ShowRegistration();
        run.Type(run.auth->emailInput, email);
        run.Type(run.auth->passwordInput, password);
        run.Type(run.auth->confirmPasswordInput, password);
        run.auth->RegisterButton();
        // Returns as soon as the success panel appears. A caller that wants to sign in next has to
        // run about two seconds first, until the panel has given way to the sign-in form.
        ASSERT_TRUE(run.Pump([&] { return run.auth->successRegInfoPanel->ActiveSelf(); }));
    }

    // gtest builds a new fixture for each test, so the runs within one test share this machine
    // folder and different tests do not.
    TempFolder machine;
    std::string password = "Secret-Pass-9";
};

// The inputs are checked as e-mail, password, length, confirmation, match, and the first failure
// is the one shown. In the second row the passwords differ too, but the missing e-mail is what is
// reported.
TEST_F(SignInScreensTest, RegistrationChecksItsInputsInOrderAndShowsEachFailureForFourSeconds) {
    ClientRun run(machine.Path(), "phone-reg");
    ASSERT_NE(run.auth, nullptr);
    run.auth->ShowRegistration();
    struct Case {
        std::string email, password, confirmation, message;
    };
    // The two emoji and "x" take nine bytes but count as fewer than six characters, so length is
    // not measured in bytes. " 23456" passes the length check only because its leading space
    // counts; cut to five characters, it would get the length message instead of the mismatch.
    for (const auto& [email, typed, confirmation, message] : std::vector<Case>{
             {"", "", "", "Please enter a valid e-mail address"},
             {"", "secret", "other", "Please enter a valid e-mail address"},
             {"a@b.c", "", "", "Please enter a valid password"},
             {"a@b.c", "12345", "12345", "At least 6 characters"},
             {"a@b.c", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", "", "At least 6 characters"},
             {"a@b.c", "123456", "", "Please confirm your password"},
             {"a@b.c", " 23456", "123456", "Passwords don't match"},
         }) {
        SCOPED_TRACE(message + " for '" + typed + "'");
        run.Type(run.auth->emailInput, email);
        run.Type(run.auth->passwordInput, typed);
        run.Type(run.auth->confirmPasswordInput, confirmation);
        run.auth->RegisterButton();
        EXPECT_EQ(run.Error(), message);
        // 3.9 seconds and then 0.2 more put the checks at 3.9 and 4.1, on either side of the four
        // seconds. The message is also gone before the next case begins.
        run.world.Run(3.9);
        EXPECT_EQ(run.Error(), message);
        run.world.Run(0.2);
        EXPECT_EQ(run.Error(), "");
    }
    EXPECT_FALSE(run.backend->CurrentUser());
}

TEST_F(SignInScreensTest, ARegistrationConfirmsFor1_7SecondsAndLeavesNoSession) {
    ClientRun run(machine.Path(), "phone-reg2");
    Register(run, FreshEmail("register"));
    // The account exists now, but registering must not leave its user signed in; the player still
    // has to go through the sign-in form.
    EXPECT_FALSE(run.backend->CurrentUser());
    EXPECT_TRUE(run.LogHas("User registered successfully: "));
    // 1.6 and then 1.8 seconds lie on either side of the 1.7 in the test's name. Up to then the
    // success panel stands alone, and afterwards the sign-in form replaces it.
    run.world.Run(1.6);
    EXPECT_TRUE(run.auth->successRegInfoPanel->ActiveSelf());
    EXPECT_FALSE(run.auth->authPanel->ActiveSelf());
    run.world.Run(0.2);
    EXPECT_FALSE(run.auth->successRegInfoPanel->ActiveSelf());
    EXPECT_TRUE(run.auth->authPanel->ActiveSelf());
    EXPECT_FALSE(run.auth->regPanel->ActiveSelf());
    EXPECT_FALSE(run.InLobby());
    EXPECT_FALSE(run.LogHas(password));
}

TEST_F(SignInScreensTest, AFirstSignInPicksANicknameAndOpensTheLobbyWithTheAccount) {
    const std::string email = FreshEmail("first");
    const std::string nickname = FreshName("Nick");
    {
        ClientRun run(machine.Path(), "phone-first");
        Register(run, email);
        // Outlasts the 1.7 seconds of the confirmation, so the sign-in form is back before it is
        // used.
        run.world.Run(2);
        run.SignIn(email, password, true);
        // A new account has no nickname yet, so the sign-in stops at this panel instead of going
        // on to the lobby.
        ASSERT_TRUE(run.profile->createNicknamePanel->ActiveSelf()) << run.Error();
        EXPECT_FALSE(run.auth->authPanel->ActiveSelf());

        run.profile->nicknameInput->SetText("");
        run.profile->SaveNicknameAndClosePanel();
        // An empty nickname is passed over without a message, while one that is too long gets an
        // explanation.
        EXPECT_EQ(run.ProfileError(), "");
        // Thirteen characters, one more than the limit of twelve.
        run.profile->nicknameInput->SetText("ThirteenChars");
        run.profile->SaveNicknameAndClosePanel();
        EXPECT_EQ(run.ProfileError(), "Nickname must be between 1 and 12 characters long.");
        run.profile->nicknameInput->SetText(nickname);
        run.profile->SaveNicknameAndClosePanel();
        run.profile->SaveNicknameAndClosePanel();  // a second tap while saving does nothing
        ASSERT_TRUE(run.Pump([&] { return run.InLobby(); }));
        EXPECT_FALSE(run.profile->createNicknamePanel->ActiveSelf());
        EXPECT_EQ(game::LoadingSceneManager::Instance(run.world)->myNickName, nickname);
        // The session carries the nickname as its display name, since the backend is started with
        // the profile's nickname path as the source of that name.
        EXPECT_EQ(run.backend->CurrentUser()->displayName, nickname);
        const std::string uid = run.backend->CurrentUser()->uid;
        // The device list may be written after the lobby has opened, so it is awaited and not read
        // once.
        ASSERT_TRUE(run.Pump([&] {
            auto devices = Read(run.world, *run.backend, "users/" + uid + "/deviceIDs");
            return devices && *devices == nlohmann::json::array({"phone-first"});
        }));

        // The lobby shows the account: nickname, play time and both balances.
        game::FillAccountInfo* info = nullptr;
        game::DatabaseManager* bar = nullptr;
        // The lobby's objects need not exist as soon as its scene is active, so both are looked up
        // again on each round until they are there.
        ASSERT_TRUE(run.Pump([&] {
            info = run.world.FindObjectOfType<game::FillAccountInfo>();
            bar = game::DatabaseManager::Instance(run.world);
            return info && bar;
        }));
        // The values of a fresh account: no minutes played, 1000 in the base balance and nothing
        // in the donated one. They arrive from the backend, hence the wait.
        EXPECT_TRUE(run.Pump([&] {
            return info->NickName->text == nickname && info->myInGameHours->text == "00h 00m" &&
                   bar->baseBalanceText->text == "1000" && bar->donateBalanceText->text == "0";
        }));
        EXPECT_TRUE(bar->bar->ActiveSelf());
        // One save although the button was pressed twice, which is what shows that the second
        // press did nothing.
        EXPECT_EQ(run.world.GetLog().Count("User data saved successfully."), 1u);
    }
    // Remembered: the e-mail in preferences, the password only in protected storage.
    std::string preferencesText =
        engine::ReadFileText(machine.Path() / "preferences.json").value_or("");
    EXPECT_NE(preferencesText.find(email), std::string::npos);
    EXPECT_EQ(preferencesText.find(password), std::string::npos);
    // Same folder and device id, so this start finds what the first one stored. The inputs have to
    // be filled within the short run in the constructor.
    ClientRun again(machine.Path(), "phone-first");
    EXPECT_EQ(again.auth->emailInput->GetText(), email);
    EXPECT_EQ(again.auth->passwordInput->GetText(), password);
    EXPECT_TRUE(again.auth->rememberMeToggle->IsOn());
    // Signing in with the toggle off forgets both; the next start shows empty inputs.
    again.SignIn(email, password, false);
    ASSERT_TRUE(again.Pump([&] { return again.InLobby(); }));
    // The Russian line says that the device id already exists, as it must when phone-first signs
    // in for the second time.
    EXPECT_TRUE(again.Pump([&] { return again.LogHas("ID устройства уже существует."); }));
    EXPECT_FALSE(again.LogHas(password));
    EXPECT_FALSE(again.storage->Read(AuthManager::kPasswordName));
    // The run before this one is still alive, so its forgetting has to have taken effect at the
    // sign-in and not only when the program ends.
    ClientRun third(machine.Path(), "phone-first");
    EXPECT_EQ(third.auth->emailInput->GetText(), "");
    EXPECT_EQ(third.auth->passwordInput->GetText(), "");
    EXPECT_FALSE(third.auth->rememberMeToggle->IsOn());
}

TEST_F(SignInScreensTest, ATakenNicknameIsRefusedAndACaseVariantIsNot) {
    const std::string nickname = FreshName("Taken");
    std::string emails[2] = {FreshEmail("one"), FreshEmail("two")};
    ClientRun run(machine.Path(), "phone-nick");
    // One client makes both accounts in turn. The two seconds let each confirmation finish before
    // the registration form is opened again.
    for (const auto& email : emails) {
        Register(run, email);
        run.world.Run(2);
    }
    run.SignIn(emails[0], password, false);
    run.profile->nicknameInput->SetText(nickname);
    run.profile->SaveNicknameAndClosePanel();
    ASSERT_TRUE(run.Pump([&] { return run.InLobby(); }));

    // The first player stays in the lobby on another device, so the name is refused because it is
    // taken and not because of anything left on this phone.
    ClientRun other(machine.Path(), "phone-nick-2");
    other.SignIn(emails[1], password, false);
    ASSERT_TRUE(other.profile->createNicknamePanel->ActiveSelf());
    other.profile->nicknameInput->SetText(nickname);
    other.profile->SaveNicknameAndClosePanel();
    // Whether a name is free is known only to the backend, so the message is read after the saving
    // has ended. The panel stays open for another try.
    ASSERT_TRUE(other.Pump([&] { return !other.profile->IsSaving(); }));
    EXPECT_EQ(other.ProfileError(), "Nickname unavailable");
    EXPECT_TRUE(other.profile->createNicknamePanel->ActiveSelf());
    std::string variant = nickname;
    // Turns a name such as "Taken7" into "taken7", which counts as a different nickname. The cast
    // to unsigned char is needed because tolower is undefined for negative values other than EOF.
    variant[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(variant[0])));
    other.profile->nicknameInput->SetText(variant);
    other.profile->SaveNicknameAndClosePanel();
    ASSERT_TRUE(other.Pump([&] { return other.InLobby(); }));
}

TEST_F(SignInScreensTest, ABlockedDeviceAndABannedAccountSeeTheirBanScreens) {
    const std::string email = FreshEmail("banned");
    std::string uid;
    {
        // This run gives the account a nickname and a visit to the lobby from a phone that is not
        // blocked, so the later refusals come from the bans alone.
        ClientRun run(machine.Path(), "phone-ok");
        Register(run, email);
        run.world.Run(2);
        run.SignIn(email, password, false);
        run.profile->nicknameInput->SetText(FreshName("Ban"));
        run.profile->SaveNicknameAndClosePanel();
        ASSERT_TRUE(run.Pump([&] { return run.InLobby(); }));
        // Read while the run still exists, because the ban command further down takes the uid and
        // not the e-mail.
        uid = run.backend->CurrentUser()->uid;
    }
    auto& shipped = Shipped();
    // The record's key is the device id, so the block hits each account that signs in from this
    // phone.
    ASSERT_TRUE(Await<backend::Done>(shipped.adminWorld, [&](auto done) {
                    shipped.admin->Update("blocked_devices/phone-blocked",
                                          {{"Blocked", true}, {"Reason", "cheat"}}, {}, done);
                }).Ok());
    {
        ClientRun run(machine.Path(), "phone-blocked");
        run.SignIn(email, password, false);
        EXPECT_TRUE(run.auth->BANMassageCanvasObject->ActiveSelf());
        EXPECT_TRUE(run.LogHas("Device is blocked."));
        // Another second shows that the ban screen is where it ends, and that the lobby does not
        // open behind it a little later.
        run.world.Run(1);
        EXPECT_FALSE(run.InLobby());
        EXPECT_FALSE(run.auth->authPanel->ActiveSelf());
    }
    // The ban is set with the administrator's command on the data folder while the backend is
    // running, and the next sign-in has to respect it.
    ASSERT_EQ(Admin(shipped.data, "ban-account " + uid), 0);
    {
        ClientRun run(machine.Path(), "phone-ok");
        run.SignIn(email, password, false);
        // The phone is not blocked this time, so the account's own ban screen must appear and the
        // device's must not.
        EXPECT_TRUE(run.profile->accBanCanvas->ActiveSelf());
        EXPECT_FALSE(run.auth->BANMassageCanvasObject->ActiveSelf());
        run.world.Run(1);
        EXPECT_FALSE(run.InLobby());
    }
    // A wrong password is shown and logged as the service words it.
    ClientRun run(machine.Path(), "phone-ok");
    // The account is still banned, yet a wrong password gets the ordinary sign-in message. Its
    // wording belongs to the service, so the test compares the log with the screen instead of with
    // a fixed text.
    run.SignIn(email, "wrong-password", false);
    EXPECT_NE(run.Error(), "");
    EXPECT_TRUE(run.LogHas("Login failed: " + run.Error()));
    EXPECT_FALSE(run.LogHas("wrong-password"));
}

TEST(ServerRecordWriterTest, AnAdministratorWritesWholeServerRecordsAndDeviceBans) {
    auto& shipped = Shipped();
    engine::World& world = shipped.adminWorld;
    world.GetLog().SetCapture(true);
    // The shared admin world was not set up by the program's start, so it needs the client's
    // catalogue before the writer can be instantiated by its key.
    engine::Assets::Of(world).SetCatalogue(
        game::ProgramData::Load(std::filesystem::path(FH_SOURCE_DIR) / "data",
                                game::ComponentSet::Client)
            .catalogue);
    // The writer gets its backend client and its user through the world, so both are put in place
    // before it is created.
    game::BackendAccess::Use(world, shipped.admin.get());
    game::SignedInUser::Of(world).userId = shipped.admin->CurrentUser()->uid;
    auto* writer = engine::Assets::Of(world)
                       .Instantiate("Lobby_ServerRecordWriter")
                       ->GetComponent<game::ServerRecordWriter>();
    ASSERT_TRUE(PumpUntil(world, [&] { return writer->form->ActiveSelf(); }));  // an admin

    writer->serverNameInput->SetText("EU-1");
    writer->serverIPInput->SetText("10.0.0.1");
    writer->WriteServerData();  // no port: nothing at all
    // Half a second gives a wrongly sent write time to arrive. Without it, the missing record
    // would prove nothing.
    world.Run(0.5);
    EXPECT_FALSE(Read(world, *shipped.admin, "servers/EU-1"));
    EXPECT_FALSE(world.GetLog().Contains("server"));
    writer->serverPortInput->SetText("7777");
    writer->WriteServerData();
    ASSERT_TRUE(
        PumpUntil(world, [&] { return world.GetLog().Contains("Server added successfully."); }));
    // The new record is complete even though the maximum was not typed: it is stored as an empty
    // string, the count starts at "0", and maintenance is off.
    EXPECT_EQ(Read(world, *shipped.admin, "servers/EU-1"),
              (nlohmann::json{{"serverOnline", "0"},
                              {"serverIP", "10.0.0.1"},
                              {"serverPort", "7777"},
                              {"maxOnline", ""},
                              {"maintenance", false}}));
    // The other inputs keep their values, so the slash in the name is what makes this fail. The
    // log is read without pumping, so the refusal comes within the call.
    writer->serverNameInput->SetText("EU/2");
    writer->WriteServerData();
    EXPECT_TRUE(world.GetLog().Contains("Failed to add server: "));

    writer->AddBlockedDevice("phone-x", "first");
    ASSERT_TRUE(
        PumpUntil(world, [&] { return world.GetLog().Contains("Device added successfully."); }));
    // Both bans log the same line, so the log is emptied first, or the next wait would end on the
    // line of the first ban.
    world.GetLog().Clear();
    writer->AddBlockedDevice("phone-x", "second");
    ASSERT_TRUE(
        PumpUntil(world, [&] { return world.GetLog().Contains("Device added successfully."); }));
    auto record = Read(world, *shipped.admin, "blocked_devices/phone-x");
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["Blocked"], true);
    // Banning a device again replaces the earlier reason and is no error.
    EXPECT_EQ((*record)["Reason"], "second");
    // Twenty characters is the length of a time such as 1970-01-01T23:59:59Z: ten for the date,
    // eight for the time, plus "T" and "Z". The value itself depends on the clock.
    EXPECT_EQ((*record)["Timestamp"].get<std::string>().size(), 20u);
    // 86399 is 24 times 3600 less one, the last second of the first day, so a slip in the day or
    // hour sums would show.
    EXPECT_EQ(game::ServerRecordWriter::UtcTimestamp(86399), "1970-01-01T23:59:59Z");
    // The world is shared by the whole test program, so the backend set for this test is taken out
    // again.
    game::BackendAccess::Use(world, nullptr);
}

TEST(FillAccountInfoTest, ShowsMinutesAsHoursAndMinutes) {
    // 125 minutes are 2 times 60 plus 5. 6000 minutes are 100 hours, which shows that two digits
    // are the least width and that hours do not turn into days; 59 is the last value before the
    // first hour.
    for (const auto& [minutes, text] : std::vector<std::pair<int, std::string>>{
             {0, "00h 00m"}, {125, "02h 05m"}, {6000, "100h 00m"}, {59, "00h 59m"}}) {
        EXPECT_EQ(game::FillAccountInfo::FormatPlayTime(minutes), text);
    }
}

}  // namespace
