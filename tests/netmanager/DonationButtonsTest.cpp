#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/PurchaseStore.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/app/ProgramData.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/StandinProcess.hpp"
#include "tests/netmanager/NetManagerSupport.hpp"

namespace {

using namespace netmanager_test;

// The lobby's balance bar of the shipped template, for a buyer with a profile, against the
// store stand-in and a backend that trusts its key.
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
        game::BackendAccess::Use(world, client.get());
        game::SignedInUser::Of(world).userId = uid;
        game::PurchaseStore::Use(world, store.Address());
        engine::Assets::Of(world).Instantiate("Lobby_BalanceBar");
        manager = game::DatabaseManager::Instance(world);
        ASSERT_TRUE(manager);
        ASSERT_TRUE(PumpUntil(world, [&] { return manager->donateBalanceText->text == "0"; }));
    }
    void TearDown() override { game::BackendAccess::Use(world, nullptr); }

    void Tap(const std::string& button) {
        engine::GameObject* object = manager->GetGameObject().FindChild(button);
        ASSERT_TRUE(object && object->GetComponent<engine::Button>()) << button;
        object->GetComponent<engine::Button>()->Click();
    }
    std::size_t Granted() { return world.GetLog().Count("donateBalance updated successfully!"); }

    TempFolder folder;
    StandinProcess store{folder.Path() / "store", folder.Path() / "store.log"};
    std::unique_ptr<BackendProcess> backendProcess;
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::unique_ptr<backend::BackendClient> client;
    game::DatabaseManager* manager = nullptr;
};

TEST_F(DonationButtonsTest, EachButtonBuysItsProductAndTheLabelShowsTheSum) {
    struct Case {
        const char* button;
        const char* balance;
    };
    for (const auto& [button, balance] : {Case{"Bar/Buy1", "80"}, Case{"Bar/Buy5", "520"},
                                          Case{"Bar/Buy10", "1480"}, Case{"Bar/Buy20", "3680"}}) {
        const auto before = Granted();
        Tap(button);
        EXPECT_TRUE(PumpUntil(world, [&] {
            return Granted() == before + 1 && manager->donateBalanceText->text == balance;
        })) << button;
    }
}

TEST_F(DonationButtonsTest, AStoreThatDoesNotAnswerGrantsNothing) {
    game::PurchaseStore::Use(world, "http://127.0.0.1:1");
    Tap("Bar/Buy10");
    EXPECT_TRUE(PumpUntil(world, [&] { return world.GetLog().Contains("Purchase failed: "); }));
    world.Run(0.5);
    EXPECT_EQ(Granted(), 0u);
    EXPECT_EQ(manager->donateBalanceText->text, "0");
}

}  // namespace
