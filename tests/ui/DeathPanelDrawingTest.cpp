// The shipped death panel with two sleeping bags, one cooling down, drawn in a real window
// under a private Xvfb: the map overview fills its frame, and the chosen bag's icon is green.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/app/ProgramData.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game {
namespace {

using engine::test::PngImage;
namespace fs = std::filesystem;

SleepingBagList TwoBags() {
    auto free = std::make_shared<SleepingBagInfoForClient>();
    free->targetPos = {2000, 40, 1500};
    free->_sbNetId = 11;
    auto cooling = std::make_shared<SleepingBagInfoForClient>();
    cooling->targetPos = {5500, 40, 5000};
    cooling->_isOnCoolDown = true;
    cooling->_coolDownTime = 75;
    cooling->_sbNetId = 12;
    return std::vector{free, cooling};
}

TEST(DeathPanelDrawing, TwoBagsOnTheMapWithTheChosenOneGreen) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();
    const fs::path data = fs::path(FH_SOURCE_DIR) / "data";
    engine::World world(engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true});
    engine::Assets::Of(world).SetCatalogue(ProgramData::Load(data, ComponentSet::Client).catalogue);
    engine::Presentation& presentation = engine::Presentation::Of(world);
    ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(data)));

    auto& panel =
        *engine::Assets::Of(world).Instantiate("DeathPanel")->GetComponent<DeathPanelScript>();
    panel.GetRevivalPoints(TwoBags(), std::string("Player1 kill"));
    world.Step(1.0 / 30);
    panel.activeSleepingBagsList[0].checkmark->SetIsOn(true);
    world.Run(0.2, 1.0 / 30);
    const fs::path shot = fs::path(FH_BINARY_DIR) / "death_panel_two_bags.png";
    ASSERT_TRUE(presentation.SaveScreenshot(shot));
    const PngImage image = PngImage::Load(shot);
    ASSERT_GT(image.width, 0);

    // The map's picture: sea at its rim and land inside, on the panel's left.
    int land = 0, sea = 0, green = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width / 2; ++x) {
            const engine::Vec3 p = image.At(x, y);
            if (p.z > p.x + 40 && p.z > 90) ++sea;
            if (p.y > p.x + 15 && p.y > p.z + 15) ++land;
            // The chosen icon's tint (0.475, 0.839, 0.122).
            if (p.x > 100 && p.x < 140 && p.y > 200 && p.z < 60) ++green;
        }
    EXPECT_GT(sea, image.width * image.height / 200);
    EXPECT_GT(land, image.width * image.height / 20);
    EXPECT_GT(green, 200);
}

}  // namespace
}  // namespace game
