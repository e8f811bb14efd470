// The shop with an owned card and its dialog, and the repair bench window with skin buttons,
// drawn in a real window under a private Xvfb; the pictures stay in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/accounts/CardDetails.hpp"
#include "game/accounts/ShopManager.hpp"
#include "game/accounts/SkinListManager.hpp"
#include "game/app/ProgramData.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/world/tables/GameTables.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(FH_SOURCE_DIR) / "data";

// Pixels of the picture whose colour is near `colour` (0..255 channels).
int PixelsNear(const engine::test::PngImage& image, engine::Vec3 colour) {
    // The limit is a distance over all three channels together: a pixel that is off by 20 in one
    // channel counts, one that is off by 20 in all three is about 35 away and does not. This
    // leaves room for blended edges.
    int near = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (glm::distance(image.At(x, y), colour) < 30) ++near;
    return near;
}

// A client world with the shipped data and a started presentation, without a server or a backend.
// An XvfbDisplay has to be running before one is built.
struct Drawing {
    Drawing() {
        data = ProgramData::Load(kData, ComponentSet::Client);
        assets.SetCatalogue(data.catalogue);
        started = engine::Presentation::Of(world).Start(engine::test::DrawingWindow(kData));
    }
    // Four frames, about 0.13 seconds, so that new objects and changes to the window are in place
    // before a picture is taken.
    void Settle() {
        for (int i = 0; i < 4; ++i) world.Step(1.0 / 30);
    }
    engine::test::PngImage Shot(const std::string& name) {
        const fs::path shot = fs::path(FH_BINARY_DIR) / (name + ".png");
        // Not fatal, so Load still runs after a failed save. Using a name again overwrites the
        // earlier picture.
        EXPECT_TRUE(engine::Presentation::Of(world).SaveScreenshot(shot));
        return engine::test::PngImage::Load(shot);
    }

    // Declared before assets, which is obtained from this world while the members are initialised.
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    engine::Assets& assets = engine::Assets::Of(world);
    ProgramData data;
    // Kept for the tests to assert on, because a fatal gtest assertion cannot be used in a
    // constructor.
    bool started = false;
};

// The ember hatchet's handle colour, as its icon draws it.
const engine::Vec3 kEmber{0.85f * 255, 0.3f * 255, 0.12f * 255};

TEST(ShopDrawing, TheShopShowsItsCardsTheOwnedMarkAndTheDialog) {
    engine::test::XvfbDisplay display;
    // A machine without a working Xvfb skips the test with the reason and does not fail it.
    if (!display.Running()) GTEST_SKIP() << display.Error();
    Drawing d;
    ASSERT_TRUE(d.started);
    ShopManager& shop = *d.assets.Instantiate("Lobby_Shop")->GetComponent<ShopManager>();
    d.Settle();
    // Ownership is handed to CreateCard as a set of names, so one card is made as owned and the
    // other as still for sale.
    const std::set<std::string> owned{"HunterBow"};
    shop.CreateCard({{"skinName", "EmberHatchet"}, {"modelId", 2}, {"price", 120}}, owned);
    shop.CreateCard({{"skinName", "HunterBow"}, {"modelId", 7}, {"price", 150}}, owned);
    d.Settle();
    EXPECT_GT(PixelsNear(d.Shot("shop_cards"), kEmber), 200) << "the icon is drawn on its card";
    shop.ShowConfirmationDialog(*shop.cardParent->Child(0)->GetComponent<CardDetails>());
    d.Settle();
    // This picture is kept for people to look at; the check itself is on the state of the panel.
    d.Shot("shop_dialog");
    EXPECT_TRUE(shop.warningPanel->ActiveInHierarchy());
}

TEST(ShopDrawing, TheBenchListsTheOwnedSkinsOfTheTappedItem) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();
    Drawing d;
    ASSERT_TRUE(d.started);
    // The list is filled directly in place of an account's data, with two skins of model 2, so
    // both fit the hatchet tapped below.
    d.world.CreateObject("SkinList").AddComponent<SkinListManager>().userSkins = {
        {{"modelId", 2}, {"skinName", "BirchHatchet"}},
        {{"modelId", 2}, {"skinName", "EmberHatchet"}}};
    engine::GameObject& body = *d.assets.Instantiate("Character");
    body.FindChild("PlayerCanvas")->SetActive(true);
    d.Settle();
    auto& inventory = *body.GetComponent<InventoryManager>();
    InventorySlot& slot = *inventory.SlotAt(6);
    slot.Fill(d.data.tables->FindItemByName("Stone Hatchet"), 1, 100, "", -1);
    inventory.InventoryOneUpdate();
    MainOpener& opener = *body.GetComponent<MainOpener>();
    opener.OpenRepairMenu();
    // The slot and its position go in together, and 6 must match the SlotAt call above.
    opener.ActiveRepairSystem(slot, 6);
    d.Settle();
    // Ember's colour can be found only if the button's icon was really drawn; a lower limit than
    // on the shop card is enough here.
    EXPECT_GT(PixelsNear(d.Shot("repair_bench"), kEmber), 60) << "the skin buttons show icons";
}

}  // namespace
}  // namespace game
