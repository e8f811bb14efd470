// The lobby's skin shop and locker on the shipped lobby scene, against a backend with the
// shipped rules and shop.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/service/BackendService.hpp"
#include "backend/service/TreePath.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/CardDetails.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/ShopManager.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/SkinListManager.hpp"
#include "game/accounts/StorageManager.hpp"
#include "game/app/ProgramData.hpp"
#include "game/core/HUDMessage.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/netmanager/NetManagerSupport.hpp"

namespace {

using namespace netmanager_test;
using backend::TreePath;
using nlohmann::json;

// Built from the FH_SOURCE_DIR macro, so the shipped data is found without relying on the
// directory the test is run from.
const std::filesystem::path kData = std::filesystem::path(FH_SOURCE_DIR) / "data";

// A signed-in player with a profile in the lobby; the backend runs in this process, so the
// test writes the records an operator or another phone would.
struct ShopScreensTest : ::testing::Test {
    // The order matters. The service must be running before a client can be given its port, the
    // shop must be in the tree before the lobby asks for it, and the presentation and the prefab
    // catalogue must be set before a scene is loaded. A fatal failure in here makes gtest skip the
    // test body, while TearDown still runs.
    void SetUp() override {
        backend::ServiceConfig config;
        // Port 0 asks the system for a free port, so test runs side by side do not collide; the
        // client connects to the number that Start returns.
        config.port = 0;
        config.threads = 16;
        config.dataFolder = folder.Path() / "data";
        config.rulesFile = kData / "backend" / "rules.json";
        service = std::make_unique<backend::BackendService>(config);
        const int port = service->Start();
        service->SetValue(TreePath({"shop"}),
                          json::parse(std::ifstream(kData / "backend" / "shop.json")));
        engine::Presentation::Of(world).Start({.headless = true, .dataFolder = kData});
        engine::Assets::Of(world).SetCatalogue(
            game::ProgramData::Load(kData, game::ComponentSet::Client).catalogue);
        client = MakeClient(world, port);
        // The id is part of the "users" paths written below, so an empty one ends the set-up here
        // instead of sending records to the wrong place.
        uid = SignUp(world, *client, "buyer@example.com");
        ASSERT_FALSE(uid.empty());
        ASSERT_TRUE(Await<json>(world, [&](auto done) {
                        client->Call("profile.create", {{"nickname", "Buyer"}}, {}, done);
                    }).Ok());
        // A raw pointer is handed over; the fixture keeps ownership, and TearDown has to withdraw
        // it.
        game::BackendAccess::Use(world, client.get());
        game::SignedInUser::Of(world).userId = uid;
    }
    // Members are destroyed in reverse order, so the client goes before the world. Without this
    // reset the world would still hold a pointer to a dead client while it is torn down itself.
    void TearDown() override { game::BackendAccess::Use(world, nullptr); }

    // Sets `shop` and `locker`, which stay null until then, so the card, dialog and locker helpers
    // must come after it. A failed ASSERT in here returns from this helper alone; the calling test
    // runs on.
    void EnterLobby() {
        auto load = engine::SceneLoader::Of(world).LoadScene(game::DatabaseManager::kLobbyScene);
        ASSERT_TRUE(load);
        ASSERT_TRUE(PumpUntil(world, [&] { return load->isDone; }));
        shop = world.FindObjectOfType<game::ShopManager>();
        locker = world.FindObjectOfType<game::StorageManager>();
        ASSERT_TRUE(shop && locker);
    }
    // Writes the record straight into the tree, so no coins are taken. The skin's name is the key:
    // a second call with the same name replaces the record instead of adding one.
    void Own(const std::string& skinName, int modelId) {
        service->SetValue(TreePath({"users", uid, "skins", skinName}),
                          {{"modelId", modelId}, {"skinName", skinName}});
    }
    void SetCoins(int coins) {
        service->SetValue(TreePath({"users", uid, "donateBalance"}), coins);
    }
    // Reads the service's own record, not a copy held by the client, so it proves what was really
    // charged.
    int Coins() { return service->GetValue(TreePath({"users", uid, "donateBalance"})).value; }

    // Gives null when no card has that name. The tests use the result unchecked, so they wait for
    // the cards first.
    engine::GameObject* Card(const std::string& skinName) {
        engine::GameObject* cards = shop->cardParent.Get();
        for (std::size_t i = 0; i < cards->ChildCount(); ++i)
            if (cards->Child(i)->GetComponent<game::CardDetails>()->skinName == skinName)
                return cards->Child(i);
        return nullptr;
    }
    std::vector<std::string> LockerNames() {
        std::vector<std::string> names;
        engine::GameObject* cards = locker->cardParent.Get();
        // A card marked for destruction can still hang under the parent. Counting it would mix the
        // old names with the new ones after a refresh.
        for (std::size_t i = 0; i < cards->ChildCount(); ++i)
            if (!cards->Child(i)->IsDestroying())
                names.push_back(cards->Child(i)->Child(0)->GetComponent<engine::Text>()->text);
        return names;
    }
    std::vector<std::string> ListNames() {
        std::vector<std::string> names;
        for (const json& record : game::SkinListManager::Instance(world)->userSkins)
            names.push_back(record["skinName"]);
        return names;
    }
    bool Dialog() { return shop->warningPanel->ActiveSelf(); }
    void Tap(const std::string& path) {
        shop->GetGameObject().FindChildComponent<engine::Button>(path)->Click();
    }
    // Waits for the notice `text`; notices last a second.
    bool Notice(const std::string& text) {
        // Polls while the world runs, because a notice comes with a later answer and soon goes
        // again. A notice with the same text that is still listed also satisfies it, so clear the
        // list before waiting for a repeat.
        return PumpUntil(world, [&] {
            for (const auto& shown : game::HUDMessage::Instance(world)->messages)
                if (shown.message == text) return true;
            return false;
        });
    }
    bool Locker(const std::vector<std::string>& names) {
        // Both lists must match at the same moment, in the same order and with nothing extra. The
        // expected names are therefore given in name order, not in the order of acquisition.
        return PumpUntil(world, [&] { return LockerNames() == names && ListNames() == names; });
    }

    // The declaration order sets the lifetimes: the folder outlives the service that stores its
    // data there, and the service outlives the world and the client that talk to it.
    TempFolder folder;
    std::unique_ptr<backend::BackendService> service;
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::unique_ptr<backend::BackendClient> client;
    std::string uid;
    game::ShopManager* shop = nullptr;
    game::StorageManager* locker = nullptr;
};

TEST_F(ShopScreensTest, CardsMarkWhatIsOwnedAndTheDialogBuysWhatTheBalanceAllows) {
    Own("HunterBow", 7);
    // Exactly the price that the BirchHatchet card shows below, so the purchase tests the limit:
    // 80 - 80 leaves 0.
    SetCoins(80);
    EnterLobby();
    // The cards arrive after the scene has loaded. Five is the number the shipped shop file
    // yields, so a change to its entries changes this count.
    ASSERT_TRUE(PumpUntil(world, [&] { return shop->cardParent->ChildCount() == 5; }));

    // The owned card shows only its mark and takes no taps; the others show name and price.
    engine::GameObject* bow = Card("HunterBow");
    engine::GameObject* priceArea = bow->Child(1);
    // The last child is the owned mark and is left out of the loop. With three children, 0 and 1
    // must be hidden and 2 shown. Writing `i + 1 <` avoids the unsigned wrap of `ChildCount() - 1`
    // on an empty area.
    for (std::size_t i = 0; i + 1 < priceArea->ChildCount(); ++i)
        EXPECT_FALSE(priceArea->Child(i)->ActiveSelf());
    EXPECT_TRUE(priceArea->Child(priceArea->ChildCount() - 1)->ActiveSelf());
    EXPECT_FALSE(bow->GetComponent<engine::Button>());
    engine::GameObject* birch = Card("BirchHatchet");
    EXPECT_EQ(birch->Child(0)->GetComponent<engine::Text>()->text, "BirchHatchet");
    EXPECT_EQ(birch->Child(1)->Child(1)->GetComponent<engine::Text>()->text, "80");
    EXPECT_FALSE(birch->Child(1)->Child(2)->ActiveSelf());
    EXPECT_EQ(birch->GetComponent<game::CardDetails>()->itemId, 2);
    // The sprite is filled in later than the card's texts, so its name is compared once it is no
    // longer empty.
    ASSERT_TRUE(
        PumpUntil(world, [&] { return !birch->GetComponent<engine::Image>()->sprite.empty(); }));
    EXPECT_EQ(birch->GetComponent<engine::Image>()->sprite, "BirchHatchetIcon");
    ASSERT_TRUE(Locker({"HunterBow"}));

    // Cancelled, then bought with exactly its price; one tap of two while the first goes.
    birch->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(shop->warningPanel->Child(0)->Child(0)->GetComponent<engine::Text>()->text,
              "Are you sure want to buy BirchHatchet?");
    Tap("Dialog/Box/Cancel");
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(world.GetLog().Count("Canceled"), 1u);
    birch->GetComponent<engine::Button>()->Click();
    Tap("Dialog/Box/Confirm");
    // Nothing is pumped between the two taps, so the first purchase is still under way. A second
    // one going through would show in the log count below.
    Tap("Dialog/Box/Confirm");
    ASSERT_TRUE(Notice("Skin has been successfully purchased"));
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(world.GetLog().Count("Balance updated successfully."), 1u);
    // The locker and the bench's list follow without a reload of the screen.
    EXPECT_TRUE(Locker({"BirchHatchet", "HunterBow"}));

    // Too poor; owned and too poor; owned.
    Card("EmberHatchet")->GetComponent<engine::Button>()->Click();
    Tap("Dialog/Box/Confirm");
    ASSERT_TRUE(Notice("Insufficient balance"));
    EXPECT_TRUE(Dialog());
    // The next refusal has the same text, and the old notice would satisfy the wait at once.
    game::HUDMessage::Instance(world)->messages.clear();
    // The card made on entering the lobby keeps its button after the purchase, so the same skin
    // can be asked for again. With 0 coins the answer names the balance, not the ownership.
    birch->GetComponent<engine::Button>()->Click();
    Tap("Dialog/Box/Confirm");
    ASSERT_TRUE(Notice("Insufficient balance"));
    // The refusal left the dialog open, so confirming again needs no new tap on the card. With
    // enough coins the ownership is now what refuses, and the 500 stay untouched.
    SetCoins(500);
    Tap("Dialog/Box/Confirm");
    ASSERT_TRUE(Notice("Skin already purchased"));
    EXPECT_TRUE(Dialog());
    EXPECT_EQ(Coins(), 500);
}

TEST_F(ShopScreensTest, TheLockerFollowsTheAccountsSkinsLive) {
    EnterLobby();
    // The log line shows that the empty answer has arrived. Without this wait the two checks below
    // would pass before anything was loaded.
    ASSERT_TRUE(PumpUntil(world, [&] { return world.GetLog().Count("No user skins found.") > 0; }));
    EXPECT_TRUE(ListNames().empty());
    EXPECT_TRUE(LockerNames().empty());

    Own("CopperPickaxe", 3);
    Own("GildedRevolver", 23);
    ASSERT_TRUE(Locker({"CopperPickaxe", "GildedRevolver"}));
    // Compares the whole record, so a missing or additional field fails too.
    EXPECT_EQ(game::SkinListManager::Instance(world)->userSkins[0],
              json({{"modelId", 3}, {"skinName", "CopperPickaxe"}}));
    // Writing null removes the record, and the open locker has to drop its card without a reload.
    service->SetValue(TreePath({"users", uid, "skins", "CopperPickaxe"}), nullptr);
    EXPECT_TRUE(Locker({"GildedRevolver"}));
}

}  // namespace
