/*
 * Exercises the development sign-in against a real backend shared by the tests, and checks what it
 * leaves behind in protected storage, in the user's profile, in the log and in the loading scene.
 * Each DevRun stands for one start of the program. Runs share nothing but the storage object and
 * the backend, which is how a later run can find an earlier account. A test calls Finish first,
 * since that is what pumps the world until the sign-in ends.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/signin/DevSignIn.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "tests/netmanager/LobbyClient.hpp"
#include "tests/netmanager/SharedBackend.hpp"

namespace {

using namespace netmanager_test;
using game::DevSignIn;

// One run of the program with `--dev-account NAME`: a fresh world and backend client, the
// protected storage of this machine.
struct DevRun {
    DevRun(const std::string& name, std::shared_ptr<engine::ProtectedStorage> storage) {
        engine::Assets::Of(world).SetCatalogue(LobbyCatalogue());
        backend = MakeClient(world, SharedBackend().Port());
        game::BackendAccess::Use(world, backend.get());
        loading = &world.CreateObject("Loading").AddComponent<game::LoadingSceneManager>();
        // Kept across the lobby's load, as the bot's object is.
        engine::GameObject& holder = world.CreateObject("DevSignIn");
        world.KeepAcrossScenes(holder);
        // The name, storage and callback are filled in after the component is added, which works
        // because the world is not pumped before Finish.
        signIn = &holder.AddComponent<DevSignIn>();
        signIn->accountName = name;
        signIn->storage = std::move(storage);
        // The callback holds `this`, so a DevRun has to stay where it was built while its world
        // can still run.
        signIn->onSignedIn = [this](const std::string& nickname) {
            game::LoadingSceneManager::ContinueSignedIn(world, nickname);
        };
    }
    // The world outlives `backend`, the member destroyed before it, so the registered pointer is
    // cleared first.
    ~DevRun() { game::BackendAccess::Use(world, nullptr); }

    DevSignIn::State Finish() {
        // Failure ends the wait as well as success. The state is read again afterwards, so if the
        // pump gives up early the caller sees an unfinished state and its check fails.
        PumpUntil(world, [&] {
            auto state = signIn->GetState();
            return state == DevSignIn::State::Done || state == DevSignIn::State::Failed;
        });
        return signIn->GetState();
    }
    bool LogMentions(const std::string& text) {
        for (const auto& entry : world.GetLog().Entries())
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared before `backend` so that it is built first and destroyed last.
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::unique_ptr<backend::BackendClient> backend;
    game::LoadingSceneManager* loading;
    DevSignIn* signIn;
};

// GoogleTest builds a new fixture for each test, so each gets its own folder and account name.
// `folder` must come before `storage`, whose initializer uses its path.
struct DevSignInTest : ::testing::Test {
    TempFolder folder;
    std::shared_ptr<engine::ProtectedStorage> storage =
        std::make_shared<engine::ProtectedStorage>(folder.Path() / "protected");
    std::string name = FreshName("dev");
};

TEST_F(DevSignInTest, TheFirstRunCreatesTheAccountAndProfileAndOpensTheLobby) {
    DevRun run(name, storage);
    ASSERT_EQ(run.Finish(), DevSignIn::State::Done);
    auto credentials = DevSignIn::ReadCredentials(*storage, name);
    ASSERT_TRUE(credentials.has_value());
    EXPECT_EQ(credentials->email, name + "@dev.farhollow.local");
    EXPECT_EQ(credentials->password.size(), 24u);
    // The generated password belongs in protected storage only and must not show up in the log.
    EXPECT_FALSE(run.LogMentions(credentials->password));

    std::string uid = run.backend->CurrentUser()->uid;
    auto profile = Read(run.world, *run.backend, "users/" + uid);
    ASSERT_TRUE(profile.has_value());
    // Compares the whole object, so a missing field, an extra one or a different starting value
    // fails the test.
    EXPECT_EQ(*profile, (nlohmann::json{{"nickname", name},
                                        {"role", "Player"},
                                        {"baseBalance", 1000},
                                        {"donateBalance", 0},
                                        {"totalGameTime", 0},
                                        {"deaths", 0},
                                        {"kills", 0}}));
    EXPECT_EQ(run.loading->myNickName, name);
    // Done covers the sign-in only. The lobby scene may still be loading, so the world is pumped
    // further until it is active.
    ASSERT_TRUE(PumpUntil(run.world, [&] {
        return engine::SceneLoader::Of(run.world).ActiveSceneName() == "LobbyScene";
    }));
}

TEST_F(DevSignInTest, ALaterRunSignsInToTheSameAccount) {
    std::string uid;
    {
        // The inner scope destroys the first run before the second starts, so the second cannot
        // lean on anything kept in memory by the first world.
        DevRun first(name, storage);
        ASSERT_EQ(first.Finish(), DevSignIn::State::Done);
        // Copied out because the client it comes from is gone by the time the second run is
        // compared.
        uid = first.backend->CurrentUser()->uid;
        // The profile's nickname, once changed, is the one the game uses.
        ASSERT_TRUE(Write(first.world, *first.backend, "users/" + uid + "/nickname", "Renamed"));
    }
    DevRun second(name, storage);
    ASSERT_EQ(second.Finish(), DevSignIn::State::Done);
    EXPECT_EQ(second.backend->CurrentUser()->uid, uid);
    EXPECT_FALSE(second.LogMentions("Created development account"));
    EXPECT_EQ(second.loading->myNickName, "Renamed");
}

TEST_F(DevSignInTest, CredentialsAnOperatorStoredAreUsedAndTheMissingProfileIsMade) {
    std::string uid;
    {
        // This world has no DevSignIn. It creates the account and writes no profile, which leaves
        // that part for the run under test.
        engine::World world{engine::World::Role::Client, {.logEcho = false}};
        auto operatorClient = MakeClient(world, SharedBackend().Port());
        auto made = Await<backend::BackendUser>(world, [&](auto done) {
            operatorClient->CreateAccount(name + "@dev.farhollow.local", "operator-pass-7", {},
                                          done);
        });
        ASSERT_TRUE(made.Ok());
        uid = made.value.uid;
    }
    // Stores the entry as raw JSON under the name DevSignIn looks up, with the same email and
    // password as the account just made.
    ASSERT_TRUE(storage->Write(
        DevSignIn::StorageName(name),
        R"({"email": ")" + name + R"(@dev.farhollow.local", "password": "operator-pass-7"})"));
    DevRun run(name, storage);
    ASSERT_EQ(run.Finish(), DevSignIn::State::Done);
    // The same uid proves that the run signed in to the existing account and did not create
    // another.
    EXPECT_EQ(run.backend->CurrentUser()->uid, uid);
    EXPECT_FALSE(run.LogMentions("operator-pass-7"));
    // The profile did not exist before, so its nickname can only come from this run, which uses
    // the account name.
    auto nickname = Read(run.world, *run.backend, "users/" + uid + "/nickname");
    EXPECT_EQ(nickname, nlohmann::json(name));
}

TEST_F(DevSignInTest, RefusesWhatItCannotUse) {
    {
        // A name with path parts in it must be refused, and nothing may be stored under the plain
        // name either.
        DevRun badName("../" + name, storage);
        EXPECT_EQ(badName.Finish(), DevSignIn::State::Failed);
        EXPECT_FALSE(storage->Read(DevSignIn::StorageName(name)).has_value());
    }
    {
        ASSERT_TRUE(storage->Write(DevSignIn::StorageName(name), "not json"));
        DevRun garbled(name, storage);
        EXPECT_EQ(garbled.Finish(), DevSignIn::State::Failed);
        // The run must fail without replacing the entry, since overwriting it would destroy
        // whatever credentials it held.
        EXPECT_EQ(storage->Read(DevSignIn::StorageName(name)), "not json") << "kept as found";
    }
    {
        // The account exists, but the stored password is another one.
        storage->Erase(DevSignIn::StorageName(name));
        // This run needs the erase above: with "not json" still stored it would fail like the one
        // before. It creates the account with a generated password, which the write below then
        // replaces in storage only.
        DevRun first(name, storage);
        ASSERT_EQ(first.Finish(), DevSignIn::State::Done);
        ASSERT_TRUE(storage->Write(
            DevSignIn::StorageName(name),
            R"({"email": ")" + name + R"(@dev.farhollow.local", "password": "wrong-pass-9"})"));
        DevRun wrong(name, storage);
        EXPECT_EQ(wrong.Finish(), DevSignIn::State::Failed);
        // A password the backend rejects must stay out of the log too, including any error text
        // written for the failure.
        EXPECT_FALSE(wrong.LogMentions("wrong-pass-9"));
        EXPECT_EQ(wrong.loading->myNickName, "");
    }
}

}  // namespace
