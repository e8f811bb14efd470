#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <thread>

#include "apps/standin/AdvertNetwork.hpp"
#include "apps/standin/StandinServer.hpp"
#include "backend/client/BackendClient.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/AdvertPanel.hpp"
#include "game/accounts/AdvertisingService.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/RewAd.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/StandinAdvertising.hpp"
#include "game/app/ProgramData.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

// The same unit name is given to the backend as the one it rewards and to the network when an
// advert is loaded, so it must also exist in adverts.json.
const std::string kRewarded = "standin-rewarded";

// The shipped advert units on the stand-in network, in this process on the phone's simulated
// clock, and a backend that trusts the network's key; a phone signed in with a profile.
class AdvertsTest : public ::testing::Test {
protected:
    // The steps build on each other: the network receives the server's routes before the server
    // starts, the backend's options name a key file in the network's `keys` folder, and the HTTP
    // client needs the backend's port.
    void SetUp() override {
        network = std::make_unique<AdvertNetwork>(
            keys,
            AdvertNetwork::ReadUnits(std::filesystem::path(FH_SOURCE_DIR) / "data" / "standin" /
                                     "adverts.json"),
            server.Routes(), [this] {
                // Read while the network answers a request, at which time the test thread may be
                // writing `now`; the field is atomic for that reason.
                return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(now.load()));
            });
        // Port 0 lets the system choose a free port, so parallel runs do not collide; Start
        // returns the one chosen.
        address = "http://127.0.0.1:" + std::to_string(server.Start("127.0.0.1", 0));
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(),
                       {"--advert-key", (keys / AdvertNetwork::kPublicKeyFile).string(),
                        "--rewarded-unit", kRewarded});
        process = std::make_unique<BackendProcess>(folder.Path() / "data", GameRules(), options);
        http = std::make_unique<TestHttp>(process->Port());
        player = Player("viewer");
    }
    // `client` is destroyed before `world`, being declared after it, so the world's pointer to it
    // is cleared first.
    void TearDown() override { game::BackendAccess::Use(world, nullptr); }

    // The checks are EXPECT because gtest's ASSERT macros need a function that returns void, and
    // this one returns the account.
    nlohmann::json Player(const std::string& name) {
        auto who = http->SignUp(name + "@example.com");
        EXPECT_EQ(http->Json("POST", "/v1/call/profile.create", {{"nickname", name}},
                             TestHttp::Bearer(who))
                      .status,
                  200);
        return who;
    }
    // The phone in the shipped lobby, as the player who signed in.
    void OpenLobby() {
        engine::Assets::Of(world).SetCatalogue(
            game::ProgramData::Load(std::filesystem::path(FH_SOURCE_DIR) / "data",
                                    game::ComponentSet::Client)
                .catalogue);
        backend::BackendClientOptions options;
        options.port = process->Port();
        client = std::make_unique<backend::BackendClient>(world, options);
        bool signedIn = false;
        // The answer arrives while the world is being stepped, so the result is waited for with
        // Pump.
        client->SignIn("viewer@example.com", "secret1", {},
                       [&](const backend::BackendResult<backend::BackendUser>& result) {
                           signedIn = result.Ok();
                       });
        ASSERT_TRUE(Pump([&] { return signedIn; }));
        // Backend access, the user id and the advert service are set before the scenes load, so
        // whatever wakes in them finds all three.
        game::BackendAccess::Use(world, client.get());
        game::SignedInUser::Of(world).userId = player["uid"].get<std::string>();
        game::AdvertisingService::Use(world,
                                      std::make_unique<game::StandinAdvertising>(world, address));
        for (const char* scene : {"MainMenu", game::DatabaseManager::kLobbyScene}) {
            auto load = engine::SceneLoader::Of(world).LoadScene(scene);
            ASSERT_TRUE(load);
            ASSERT_TRUE(Pump([&] { return load->isDone; }));
        }
        manager = game::DatabaseManager::Instance(world);
        ASSERT_TRUE(manager);
        // Starting from a shown balance of 0 lets a later "2" stand for exactly one grant.
        ASSERT_TRUE(Pump([&] { return manager->donateBalanceText->text == "0"; }));
        rewarded = manager->GetGameObject().GetComponentInChildren<game::RewAd>();
        ASSERT_TRUE(rewarded);
    }

    // Steps the phone (and the network's clock with it) until `done` or 20 s of real time.
    bool Pump(const std::function<bool()>& done, double seconds = 20) {
        // The deadline is in real time, while each round moves the phone by 1/60 s and sleeps at
        // least 1 ms. Simulated time can thus run up to nearly 17 times faster than real time, and
        // the sleep leaves the servers room to answer.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Step(1.0 / 60);
            // Overwrites whatever Confirmation added to the clock, so a test should not count on
            // that advance after pumping.
            now = world.GetClock().TimeNanos();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Simulated seconds, however long their requests take.
    void Run(double seconds) {
        const double until = world.GetClock().Time() + seconds;
        Pump([&] { return world.GetClock().Time() >= until; });
    }
    // Counts from the world's creation on, so tests compare with an earlier count or expect a
    // running total.
    std::size_t Count(const std::string& line) { return world.GetLog().Count(line); }
    void Tap(engine::GameObject& root, const std::string& path) {
        auto* button = root.FindChildComponent<engine::Button>(path);
        ASSERT_TRUE(button) << path;
        button->Click();
    }
    game::AdvertPanel* Panel() { return world.FindObjectOfType<game::AdvertPanel>(true); }
    // The panel may not exist before the first advert, so null counts as closed.
    bool PanelOpen() { return Panel() && Panel()->IsOpen(); }

    // A confirmation straight from the network, after `watched` seconds of its clock.
    HttpAnswer Confirmation(const std::string& account, double watched) {
        TestHttp network(std::stoi(address.substr(address.rfind(':') + 1)));
        auto loaded =
            network.Json("POST", "/adverts/load", {{"unit", kRewarded}, {"account", account}});
        const auto impression = loaded.body.value("impression", "");
        network.Json("POST", "/adverts/show", {{"impression", impression}});
        // Moves the network's clock between show and reward without waiting: 15 seconds add
        // 15000000000 nanoseconds.
        now += static_cast<std::int64_t>(watched * 1e9);
        return network.Json("POST", "/adverts/reward", {{"impression", impression}});
    }
    HttpAnswer Grant(const nlohmann::json& who, const nlohmann::json& args) {
        return http->Json("POST", "/v1/call/grant.advertReward", args, TestHttp::Bearer(who));
    }

    TempFolder folder;
    // Initialised from `folder`, which must stay declared above it.
    std::filesystem::path keys = folder.Path() / "keys";
    std::atomic<std::int64_t> now{0};
    StandinServer server;
    std::unique_ptr<AdvertNetwork> network;
    std::string address;
    std::unique_ptr<BackendProcess> process;
    std::unique_ptr<TestHttp> http;
    nlohmann::json player;
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::unique_ptr<backend::BackendClient> client;
    game::DatabaseManager* manager = nullptr;
    game::RewAd* rewarded = nullptr;
};

TEST_F(AdvertsTest, ARewardedAdvertWatchedToItsEndGrantsTwoOnceAndAnEarlyCloseNothing) {
    OpenLobby();
    // Enabling the component loads afresh: a press before the load has ended finds nothing.
    rewarded->SetEnabled(false);
    rewarded->SetEnabled(true);
    Tap(manager->GetGameObject(), "Bar/Rewarded");
    EXPECT_EQ(Count("Rewarded ad not ready"), 1u);
    // Taken as a base because a load begun while the lobby opened may already have logged this
    // line; only a further one ends the wait.
    const auto loads = Count("Rewarded ad loaded !!");
    ASSERT_TRUE(Pump([&] { return Count("Rewarded ad loaded !!") > loads; }));

    Tap(manager->GetGameObject(), "Bar/Rewarded");
    ASSERT_TRUE(Pump([&] { return PanelOpen(); }));
    for (const char* line : {"Rewarded ad full screen content opened.",
                             "Rewarded ad recorded an impression.", "Rewarded ad paid 40000 USD."})
        EXPECT_EQ(Count(line), 1u) << line;
    EXPECT_EQ(Panel()->titleText->text, "Rewarded advert");
    Tap(Panel()->GetGameObject(), "Panel/Tap");
    EXPECT_EQ(Count("Rewarded ad was clicked."), 1u);
    // Ten of the fifteen seconds are over, so the countdown must show 5 and no reward may have
    // been given yet.
    Run(10);
    EXPECT_EQ(Panel()->countdownText->text, "Reward in 5 s");
    EXPECT_EQ(Count("Give reward to player !!"), 0u);
    // The balance's listener and the grant's answer arrive in either order.
    ASSERT_TRUE(Pump([&] {
        return manager->donateBalanceText->text == "2" &&
               Count("donateBalance updated successfully!") > 0;
    }));
    EXPECT_EQ(Count("Give reward to player !!"), 1u);
    EXPECT_EQ(Count("donateBalance updated successfully!"), 1u);
    Tap(Panel()->GetGameObject(), "Panel/Close");
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Count("Rewarded ad full screen content closed."), 1u);
    // A shown advert is gone: the button has nothing until the component is enabled again.
    Tap(manager->GetGameObject(), "Bar/Rewarded");
    // One from the early press at the start and one from this press.
    EXPECT_EQ(Count("Rewarded ad not ready"), 2u);

    rewarded->SetEnabled(false);
    rewarded->SetEnabled(true);
    // The first awaited load brought the count to loads + 1, so only the load begun by enabling
    // the component again can pass this.
    ASSERT_TRUE(Pump([&] { return Count("Rewarded ad loaded !!") > loads + 1; }));
    Tap(manager->GetGameObject(), "Bar/Rewarded");
    ASSERT_TRUE(Pump([&] { return PanelOpen(); }));
    // One second short of the fifteen. The 20 seconds run after closing give a wrongly granted
    // reward time to show up in the log and the balance.
    Run(14);
    Tap(Panel()->GetGameObject(), "Panel/Close");
    Run(20);
    EXPECT_EQ(Count("Give reward to player !!"), 1u);
    EXPECT_EQ(manager->donateBalanceText->text, "2");
}

TEST_F(AdvertsTest, TheInterstitialShowsOnceARunAndClosesOnlyAfterItsSeconds) {
    OpenLobby();
    game::LoadingSceneManager* loading = game::LoadingSceneManager::Instance(world);
    ASSERT_TRUE(loading);
    EXPECT_EQ(Count("Ads Initialized!"), 1u);
    ASSERT_TRUE(Pump([&] { return Count("Interstitial ad loaded successfully: ") == 1; }));
    // The first join shows it; the second finds none, as no other one loads.
    loading->ShowAds();
    ASSERT_TRUE(Pump([&] { return PanelOpen(); }));
    EXPECT_EQ(Panel()->titleText->text, "Advert");
    EXPECT_FALSE(Panel()->closeButton->GetGameObject().ActiveSelf());
    // The button must be hidden at 4.5 seconds and visible at 5.5, which brackets the moment it
    // appears without depending on the exact frame.
    Run(4.5);
    EXPECT_FALSE(Panel()->closeButton->GetGameObject().ActiveSelf());
    Run(1);
    ASSERT_TRUE(Panel()->closeButton->GetGameObject().ActiveSelf());
    Tap(Panel()->GetGameObject(), "Panel/Close");
    EXPECT_EQ(Count("Interstitial ad closed full screen content."), 1u);
    loading->ShowAds();
    EXPECT_EQ(Count("Interstitial ad not ready!"), 1u);
    // Gives a panel that opens late time to appear before it is checked to be closed.
    Run(2);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(AdvertsTest, OnlyAFreshConfirmationOfTheCallersWatchedRewardedAdvertGrants) {
    const auto other = Player("Other");
    // Each call loads and shows a new impression, so the refusal after 3 seconds has no bearing on
    // the one watched for 15.
    auto early = Confirmation(player["uid"], 3);
    EXPECT_EQ(early.status, 409) << "the network signs nothing before the watch time";
    auto watched = Confirmation(player["uid"], 15);
    ASSERT_EQ(watched.status, 200);
    const std::string confirmation = watched.body["confirmation"];
    // Signed by the network for the other account: first tried by `player` in the table, then by
    // its owner at the end.
    const auto foreign = Confirmation(other["uid"], 15).body["confirmation"];

    backend::Ed25519PublicKey forgerPublic{};
    backend::Ed25519SecretKey forgerSecret{};
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(forgerPublic.data(), forgerSecret.data());
    // With the network's own key the signature is valid, so those rows are refused for their
    // claims and not for the signature.
    const auto networkKey =
        backend::Ed25519KeyFile::ReadSecret(keys / AdvertNetwork::kSecretKeyFile).value();
    // Seconds of the system clock, not of the simulated `now`, which starts at 0. The rows below
    // shift it by 700 seconds either way.
    const std::int64_t issued = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    // Starts from one set of claims and overrides those given, so each row differs by a single
    // claim or by the key, and its refusal points to that difference.
    auto signedBy = [&](const backend::Ed25519SecretKey& key, nlohmann::json changes) {
        nlohmann::json claims = {{"account", player["uid"]},
                                 {"unit", kRewarded},
                                 {"impression", "made-up"},
                                 {"iat", issued}};
        for (auto& [k, v] : changes.items()) claims[k] = v;
        return nlohmann::json{{"confirmation", backend::SignedToken::Sign(claims, key)}};
    };

    // Must come before the table: it spends the confirmation that the first row presents again,
    // and it is the one grant behind the final balance.
    EXPECT_EQ(Grant(player, {{"confirmation", confirmation}}).status, 200);
    struct Refusal {
        const char* why;
        nlohmann::json args;
        // Rows that leave the status out expect 409; only the call without a confirmation field
        // expects 400.
        int status = 409;
    };
    for (const auto& [why, args, status] : std::vector<Refusal>{
             {"used before", {{"confirmation", confirmation}}},
             {"another account's", {{"confirmation", foreign}}},
             {"forged", signedBy(forgerSecret, {})},
             {"not the rewarded unit", signedBy(networkKey, {{"unit", "standin-interstitial"}})},
             {"too old", signedBy(networkKey, {{"iat", issued - 700}})},
             {"from the future", signedBy(networkKey, {{"iat", issued + 700}})},
             {"an iat that overflows", signedBy(networkKey, {{"iat", INT64_MIN}})},
             {"no impression", signedBy(networkKey, {{"impression", ""}})},
             {"not a token", {{"confirmation", "2"}}},
             {"no confirmation", {{"coins", 2}}, 400},
         }) {
        SCOPED_TRACE(why);
        // An EXPECT lets the remaining rows run after a failure, and the trace above names the row
        // at fault.
        EXPECT_EQ(Grant(player, args).status, status);
    }
    // The other account's own confirmation still counts for it, once.
    EXPECT_EQ(Grant(other, {{"confirmation", foreign}}).status, 200);
    // Two coins are the single accepted grant. A refused row that still paid out would show here
    // even though its status was right, and so would the other account's grant if it were credited
    // to this one.
    auto balance =
        http->Json("GET", "/v1/db/users/" + player["uid"].get<std::string>() + "/donateBalance",
                   nlohmann::json(), TestHttp::Bearer(player));
    EXPECT_EQ(balance.body["value"], 2);
}

}  // namespace
