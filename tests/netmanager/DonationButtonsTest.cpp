#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/PurchaseSheet.hpp"
#include "game/accounts/PurchaseStore.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/app/ProgramData.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/StandinProcess.hpp"
#include "tests/netmanager/NetManagerSupport.hpp"

namespace {

using namespace netmanager_test;
using game::PurchaseSheet;

// The shipped lobby scene for a buyer with a profile, against the store stand-in and a backend
// that trusts its key.
struct DonationButtonsTest : ::testing::Test {
    void SetUp() override {
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(), {"--store-key", store.PublicKeyFile().string()});
        backendProcess =
            std::make_unique<BackendProcess>(folder.Path() / "data", GameRules(), options);
        engine::Assets::Of(world).SetCatalogue(
            game::ProgramData::Load(std::filesystem::path(FH_SOURCE_DIR) / "data",
                                    game::ComponentSet::Client)
                .catalogue);
        client = MakeClient(world, backendProcess->Port());
        const std::string uid = SignUp(world, *client, "donor@example.com");
        ASSERT_FALSE(uid.empty());
        ASSERT_TRUE(Await<nlohmann::json>(world, [&](auto done) {
                        client->Call("profile.create", {{"nickname", "Donor"}}, {}, done);
                    }).Ok());
        // The client, the user id and the store address are set before the scene loads, so they
        // are in place when the lobby's objects wake.
        game::BackendAccess::Use(world, client.get());
        game::SignedInUser::Of(world).userId = uid;
        game::PurchaseStore::Use(world, store.Address());
        auto load = engine::SceneLoader::Of(world).LoadScene(game::DatabaseManager::kLobbyScene);
        ASSERT_TRUE(load);
        ASSERT_TRUE(PumpUntil(world, [&] { return load->isDone; }));
        manager = game::DatabaseManager::Instance(world);
        ASSERT_TRUE(manager);
        // The balances the tests expect are running totals from zero, so setup ends only once the
        // label shows the new account's "0".
        ASSERT_TRUE(PumpUntil(world, [&] { return manager->donateBalanceText->text == "0"; }));
        EXPECT_TRUE(manager->bar->ActiveInHierarchy());
    }
    // The world was given a raw pointer to the client, and the client is destroyed before the
    // world, so the pointer is cleared first.
    void TearDown() override { game::BackendAccess::Use(world, nullptr); }

    // A failed assertion here returns from this helper only; the calling test runs on.
    void Tap(const std::string& button) {
        auto* found = manager->GetGameObject().FindChildComponent<engine::Button>(button);
        ASSERT_TRUE(found) << button;
        found->Click();
    }
    // The sheet that a tap opened, with its text.
    std::string Sheet() {
        // With no sheet showing the result is empty, which is how the tests see that a sheet has
        // closed.
        PurchaseSheet* sheet = PurchaseSheet::Showing(world);
        return sheet ? sheet->productText->text : std::string();
    }
    // The count covers the whole captured log, so a test with several purchases compares it with
    // an earlier reading.
    std::size_t Granted() { return world.GetLog().Count("donateBalance updated successfully!"); }
    // Real requests take real time: half a second of them.
    void Settle() {
        // The condition never holds, so the wait runs its full length and the false result is
        // ignored.
        PumpUntil(
            world, [] { return false; }, 0.5);
    }

    // Order matters: the store's paths come from the folder, and the client is built on the world,
    // so it must be destroyed before it.
    TempFolder folder;
    StandinProcess store{folder.Path() / "store", folder.Path() / "store.log"};
    std::unique_ptr<BackendProcess> backendProcess;
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::unique_ptr<backend::BackendClient> client;
    game::DatabaseManager* manager = nullptr;
};

TEST_F(DonationButtonsTest, EachButtonBuysItsProductOnceTheSheetIsConfirmed) {
    // A cancelled sheet buys nothing, and a second tap while a sheet is open is dropped.
    Tap("Bar/Buy10");
    EXPECT_EQ(Sheet(), "Buy 960 Gold?");
    Tap("Bar/Buy1");
    EXPECT_EQ(Sheet(), "Buy 960 Gold?");
    PurchaseSheet::Showing(world)->cancelButton->Click();
    EXPECT_EQ(Sheet(), "");
    Settle();
    EXPECT_EQ(Granted(), 0u);

    struct Case {
        const char* button;
        const char* sheet;
        const char* balance;
    };
    // Each balance adds to the one before: 80, then 80 + 440 = 520, 520 + 960 = 1480 and 1480 +
    // 2200 = 3680. Reordering the cases would change the expected values.
    for (const auto& [button, sheet, balance] :
         {Case{"Bar/Buy1", "Buy 80 Gold?", "80"}, Case{"Bar/Buy5", "Buy 440 Gold?", "520"},
          Case{"Bar/Buy10", "Buy 960 Gold?", "1480"},
          Case{"Bar/Buy20", "Buy 2200 Gold?", "3680"}}) {
        const auto before = Granted();
        Tap(button);
        ASSERT_EQ(Sheet(), sheet) << button;
        PurchaseSheet::Showing(world)->buyButton->Click();
        EXPECT_EQ(Sheet(), "");
        EXPECT_TRUE(PumpUntil(world, [&] {
            return Granted() == before + 1 && manager->donateBalanceText->text == balance;
        })) << button;
    }
}

TEST_F(DonationButtonsTest, AStoreThatDoesNotAnswerGrantsNothing) {
    // This replaces the address from setup after the lobby has loaded, so only the purchase meets
    // the dead store.
    game::PurchaseStore::Use(world, "http://127.0.0.1:1");
    Tap("Bar/Buy10");
    PurchaseSheet::Showing(world)->buyButton->Click();
    EXPECT_TRUE(PumpUntil(world, [&] { return world.GetLog().Contains("Purchase failed: "); }));
    // The extra wait gives a late grant time to appear before the test checks that there was none.
    Settle();
    EXPECT_EQ(Granted(), 0u);
    EXPECT_EQ(manager->donateBalanceText->text, "0");
}

}  // namespace
