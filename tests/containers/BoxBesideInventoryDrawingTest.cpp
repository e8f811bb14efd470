// A joined player opens a 12-slot storage box the way a player does, aiming at it and pressing
// the open button, drawn in a real window under a private Xvfb: the box window stands beside the
// inventory screen, both show each held stack's picture and amount, and the cells the small box
// lacks are shaded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/InStorageScript.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/containers/StorageSlot.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "tests/containers/ContainerCluster.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The light of a shaded cell.
bool Shaded(const engine::Vec3& p) {
    return p.x > 180 && p.y > 180 && p.z > 180;
}

TEST(BoxBesideInventoryDrawing, APlayerOpensASmallBoxBesideTheInventory) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();
    ContainerCluster c(1);
    engine::World& phone = c.nodes.Client(0);
    engine::Presentation& presentation = engine::Presentation::Of(phone);
    ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(fs::path(FH_SOURCE_DIR) / "data")));
    engine::GameObject& body = *c.nodes.Body(0);
    // What the end of loading does: the canvas shown, the character's scripts switched on.
    body.FindChild("PlayerCanvas")->SetActive(true);
    body.GetComponent<ScriptsSettings>()->EnableBasicScripts();
    StorageOpener& opener = *body.GetComponent<StorageOpener>();

    c.ResetInventory(0);
    c.Fill(0, 0, "Wood", 300);  // on the hot bar
    c.Fill(0, 7, "Stones", 120);
    const std::uint32_t id = c.Place("Deploy_WoodenBox", engine::Vec3(0, 0, 2), 0);
    auto& box = *c.nodes.Cluster().OnServer<InStorageScript>(id);
    box.cabinetStorageList.at(0).itemId = c.Id("Metal Fragments");
    box.cabinetStorageList.at(0).amount = 50;
    box.cabinetStorageList.at(1).itemId = c.Id("Scrap");
    box.cabinetStorageList.at(1).amount = 20;
    ASSERT_TRUE(c.CopyOn(0, id));

    // The player's eye, just in front of the head, looks down at the box; its open button shows.
    engine::GameObject& eye = phone.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition(engine::Vec3(0, 1.6f, 0.5f));
    eye.GetTransform().SetRotation(
        engine::EulerDegrees(glm::degrees(std::atan2(1.1f, 1.5f)), 0, 0));
    eye.AddComponent<engine::Camera>();
    c.nodes.Cluster().Advance(0.1);
    engine::GameObject& button = *opener.openBtn;
    ASSERT_TRUE(button.ActiveInHierarchy());
    const engine::Vec2 at = button.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    presentation.GetInput().TouchDown(0, at);
    c.nodes.Cluster().Advance(1.0 / 60);
    presentation.GetInput().TouchUp(0, at);
    c.nodes.Cluster().Advance(0.3);

    InventoryManager& inventory = *opener.inventoryManager;
    ASSERT_TRUE(opener.isInInv && inventory.isOpened && inventory.inStorageMenu);
    const engine::test::PngImage image =
        DrawingWorld::Shot(presentation, "box_beside_inventory.png");
    ASSERT_GT(image.height, 0);
    EXPECT_EQ(opener.titlePanel->text, "Wooden Box");
    EXPECT_TRUE(DrawingWorld::Lettered(image, opener.titlePanel->GetGameObject()));

    // The window beside the inventory's backpack, not over it.
    const engine::Rect window =
        opener.storageMenu->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect backpack =
        inventory.inventoryPanel->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LE(window.x + window.width, backpack.x);

    ASSERT_EQ(opener.itemsInCabinet.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        engine::GameObject& cell = opener.itemsInCabinet[i]->GetGameObject();
        const std::string what = "box cell " + std::to_string(i);
        const bool held = i < 2;
        if (i < 12) {
            EXPECT_EQ(DrawingWorld::ShowsPicture(image, *cell.FindChild("Icon")), held) << what;
        }
        if (held) {
            EXPECT_TRUE(DrawingWorld::Lettered(image, *cell.FindChild("Amount"))) << what;
        }
        const engine::Rect r = engine::test::WindowRect(cell, image.height);
        const bool shaded = DrawingWorld::In(image, cell, Shaded) > int(r.width * r.height) / 2;
        EXPECT_EQ(shaded, i >= 12) << what;
    }
    for (int position : {0, 7}) {
        engine::GameObject& slot = inventory.SlotAt(position)->GetGameObject();
        const std::string what = "inventory slot " + std::to_string(position);
        EXPECT_TRUE(DrawingWorld::ShowsPicture(image, *slot.FindChild("Icon"))) << what;
        EXPECT_TRUE(DrawingWorld::Lettered(image, *slot.FindChild("Amount"))) << what;
    }
    EXPECT_FALSE(phone.GetLog().Contains("not found")) << "a picture is missing";
}

}  // namespace
}  // namespace game::test
