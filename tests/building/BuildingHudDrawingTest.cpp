// The building HUD of a joined player, drawn in a real window under a private Xvfb: the build
// button opens the panel whose cells show their blocks' pictures; with the hammer in hand and a
// block in the aim the tools panel shows its buttons; the upgrade panel names each step's cost.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/UpgradeBuildingScript.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "tests/building/PlaceCluster.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using W = DrawingWorld;

TEST(BuildingHudDrawing, TheBuildPanelToolsAndUpgradePanelShowWhatAPlayerNeeds) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();
    PlaceCluster cluster(1, true);
    engine::World& phone = cluster.Phone(0);
    engine::Presentation& presentation = engine::Presentation::Of(phone);
    ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(fs::path(FH_SOURCE_DIR) / "data")));
    engine::GameObject& body = *cluster.Nodes().Body(0);
    body.FindChild("PlayerCanvas")->SetActive(true);
    const auto hud = [&](const char* path) -> engine::GameObject& {
        return *body.FindChild(std::string("PlayerCanvas/") + path);
    };
    const auto tap = [&](engine::GameObject& button) {
        const engine::Vec2 at = button.GetComponent<engine::RectTransform>()->ScreenRect().Center();
        presentation.GetInput().TouchDown(0, at);
        cluster.Run(1.0 / 60);
        presentation.GetInput().TouchUp(0, at);
        cluster.Run(0.1);
    };
    const auto lettered = [&](const engine::test::PngImage& image, engine::GameObject& button) {
        return button.ActiveInHierarchy() && W::Lettered(image, *button.FindChild("Label"));
    };

    // The build button opens the panel: eight cells, each with its block's picture.
    tap(hud("OpenBuildButton"));
    engine::test::PngImage image = W::Shot(presentation, "building_panel.png");
    ASSERT_GT(image.height, 0);
    engine::GameObject& cells = hud("BuildPanel");
    ASSERT_TRUE(cells.ActiveInHierarchy());
    ASSERT_EQ(cells.ChildCount(), 8u);
    for (std::size_t i = 0; i < cells.ChildCount(); ++i)
        EXPECT_TRUE(W::ShowsPicture(image, *cells.Child(i)->FindChild("Icon"))) << "cell " << i;
    EXPECT_TRUE(lettered(image, hud("CloseBuildButton")));
    EXPECT_FALSE(hud("OpenBuildButton").ActiveInHierarchy());
    tap(hud("CloseBuildButton"));
    EXPECT_FALSE(cells.ActiveInHierarchy());

    // The hammer in hand, a foundation in the aim: upgrade, demolish and repair, no rotate.
    engine::GameObject* foundation = cluster.SpawnBlock("Block_Foundation", {0, 0.5f, 3});
    ASSERT_TRUE(foundation);
    cluster.SetSlots({{"Hammer", 1}, {"Stones", 300}});
    body.GetComponent<QuickslotInventory>()->ClickAndSelectSlot(0);
    auto& tools = *body.GetComponent<BuildingToolsScript>();
    tools.SetEnabled(true);
    engine::GameObject& eye = phone.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition({0, 2, -1});
    eye.GetTransform().SetRotation(
        engine::EulerDegrees(glm::degrees(std::atan2(1.0f, 4.0f)), 0, 0));
    cluster.Run(0.2);
    image = W::Shot(presentation, "building_tools.png");
    ASSERT_TRUE(hud("BuildingToolsPanel").ActiveInHierarchy());
    for (const char* button : {"Upgrade", "Demolish", "Repair"})
        EXPECT_TRUE(lettered(image, *hud("BuildingToolsPanel").FindChild(button))) << button;
    EXPECT_FALSE(hud("BuildingToolsPanel/Rotate").ActiveInHierarchy());

    // The upgrade panel for the aimed block, as its button opens it: both steps' costs against
    // what the player holds, and their buttons.
    engine::GameObject* copy = nullptr;
    for (BlockInfo* block : phone.FindObjectsOfType<BlockInfo>())
        if (block->GetGameObject().CompareTag("Base")) copy = &block->GetGameObject();
    ASSERT_TRUE(copy);
    tools.upgradeBuildingScript->OpenUpgradeBuildingPanel(*copy->GetComponent<BlockInfo>());
    cluster.Run(1.0 / 30);
    image = W::Shot(presentation, "building_upgrade.png");
    UpgradeBuildingScript& upgrade = *tools.upgradeBuildingScript;
    ASSERT_TRUE(upgrade.GetGameObject().ActiveInHierarchy());
    EXPECT_NE(upgrade.upgradeToStoneText->text.find("Stones (300)"), std::string::npos)
        << upgrade.upgradeToStoneText->text;
    EXPECT_NE(upgrade.upgradeToMetalText->text.find("Metal Fragments (0)"), std::string::npos)
        << upgrade.upgradeToMetalText->text;
    for (engine::Text* text : {upgrade.upgradeToStoneText.Get(), upgrade.upgradeToMetalText.Get()})
        EXPECT_TRUE(W::Lettered(image, text->GetGameObject())) << text->text;
    for (engine::Button* button :
         {upgrade.upgradeToStoneBtn.Get(), upgrade.upgradeToMetalBtn.Get()})
        EXPECT_TRUE(lettered(image, button->GetGameObject()));
    EXPECT_TRUE(upgrade.upgradeToStoneBtn->interactable);
    EXPECT_FALSE(upgrade.upgradeToMetalBtn->interactable);
    EXPECT_FALSE(phone.GetLog().Contains("not found")) << "a picture is missing";
}

}  // namespace
}  // namespace game::test
