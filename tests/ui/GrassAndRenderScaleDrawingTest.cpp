// The shipped grass and settings screen in a real window under a private Xvfb: the shown grass
// is one instanced batch on screen, and the settings' render scale changes the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FrameBuilder.hpp"
#include "game/app/ProgramData.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game {
namespace {

using engine::test::PngImage;
namespace fs = std::filesystem;

// Steep steps between horizontal neighbours (grass against the sky): a scene drawn at a quarter
// of the window and scaled up spreads each over several smaller steps.
int SteepSteps(const PngImage& image) {
    // Counts pairs of pixels in the same row. The inner loop stops one short of the width, so the
    // right-hand neighbour exists.
    int steps = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x + 1 < image.width; ++x) {
            engine::Vec3 d = image.At(x, y) - image.At(x + 1, y);
            // The differences of the three channels are added up, each at most 255. An edge of 240
            // counts once, but spread evenly over four pixels it gives four steps of 60 and none
            // counts.
            if (std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > 200) ++steps;
        }
    return steps;
}

TEST(GrassAndRenderScaleDrawing, TheGrassIsOneBatchAndTheRenderScaleReachesTheWindow) {
    // Declared first so that it is up before the window opens and goes away only after the world,
    // which uses it, is destroyed.
    engine::test::XvfbDisplay display;
    // A machine that cannot start the display skips the test instead of failing it.
    if (!display.Running()) GTEST_SKIP() << display.Error();
    const fs::path data = fs::path(FH_SOURCE_DIR) / "data";
    engine::World world(engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true});
    engine::Assets::Of(world).SetCatalogue(ProgramData::Load(data, ComponentSet::Client).catalogue);
    engine::Presentation& presentation = engine::Presentation::Of(world);
    engine::PresentationOptions options;
    // The drawing itself is tested, so this needs the desktop devices and a window. Headless,
    // there would be no pixels to compare.
    options.headless = false;
    options.devices = &engine::DesktopDevices();
    options.width = 640;
    options.height = 360;
    options.audio = false;
    options.dataFolder = data;
    ASSERT_TRUE(presentation.Start(options));

    // The test keeps this list as well, because it picks the camera's place from the same clumps
    // the system draws.
    auto list = std::make_shared<const std::vector<GrassData>>(
        GrassList::Load(data / "map" / GrassList::File));
    GrassRenderingSystem::SetGrassList(world, list);
    auto load = engine::SceneLoader::Of(world).LoadScene("Map1");
    // Loading finishes over several steps. The limit of 200 turns a load that never ends into a
    // failed assertion rather than a hang.
    for (int i = 0; i < 200 && !load->isDone; ++i) world.Step(1.0 / 60);
    ASSERT_TRUE(load->isDone);
    SettingsCanvas* settings =
        engine::Assets::Of(world).Instantiate("SettingsCanvas")->GetComponent<SettingsCanvas>();

    // Stand on the densest meadow, the camera just above the grass.
    std::map<std::pair<int, int>, int> cells;
    // Counts clumps in squares of 130 units. A clump at x = 300 falls into column 2, whose centre
    // is used below as 2.5 * 130 = 325.
    for (const GrassData& clump : *list)
        ++cells[{int(clump.position.x / 130), int(clump.position.z / 130)}];
    auto best = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it->second > best->second) best = it;
    const engine::Vec3 meadow((float(best->first.first) + 0.5f) * 130, 0,
                              (float(best->first.second) + 0.5f) * 130);
    GrassRenderingSystem& grass = *GrassRenderingSystem::Instance(world);
    engine::GameObject& player = world.CreateObject("Character");
    player.GetTransform().SetPosition(meadow);
    grass.playerTransform = &player;
    float ground = 0;
    // Looks for a clump within 3 units of the centre on both axes and takes its height as the
    // ground; the last match wins. With no match the ground stays at 0.
    for (const GrassData& clump : *list)
        if (std::abs(clump.position.x - meadow.x) < 3 && std::abs(clump.position.z - meadow.z) < 3)
            ground = clump.position.y;
    engine::GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPositionAndRotation(meadow + engine::Vec3(0, ground + 1.6f, 0),
                                              engine::EulerDegrees(15, 0, 0));
    eye.AddComponent<engine::Camera>();
    grass.StartGrassRendering();
    // Gives the system time to gather the grass around the player before it is counted.
    world.Run(1.1, 1.0 / 30);
    ASSERT_GT(grass.activeGrass.size(), 1000u);

    engine::RenderFrame frame = engine::BuildRenderFrame(presentation);
    // One entry means the clumps share a single instanced draw. The next check asks for fewer
    // instances than there are active clumps, as not every active one has to be in the frame.
    ASSERT_EQ(frame.instanced.size(), 1u);
    EXPECT_GT(frame.instanced.front().instances->size(), 500u);

    // Set explicitly because the screen applies its own slider at start-up, which is below full
    // scale.
    settings->SetRenderScale(1);
    world.Step(1.0 / 30);
    const fs::path full = fs::path(FH_BINARY_DIR) / "grass_full_scale.png";
    ASSERT_TRUE(presentation.SaveScreenshot(full));
    PngImage sharp = PngImage::Load(full);
    int green = 0;
    for (int y = 0; y < sharp.height; ++y)
        for (int x = 0; x < sharp.width; ++x) {
            engine::Vec3 p = sharp.At(x, y);
            // Green must lead both other channels by more than 10, which leaves out greys and the
            // blue of a sky. At 640 by 360 the check below asks for more than 4608 such pixels.
            if (p.y > p.x + 10 && p.y > p.z + 10) ++green;
        }
    EXPECT_GT(green, sharp.width * sharp.height / 50);

    // A quarter is the lowest scale the settings accept, so it gives the clearest difference. The
    // camera and the grass stay as they were.
    settings->SetRenderScale(0.25f);
    world.Step(1.0 / 30);
    const fs::path quarter = fs::path(FH_BINARY_DIR) / "grass_quarter_scale.png";
    ASSERT_TRUE(presentation.SaveScreenshot(quarter));
    const int sharpSteps = SteepSteps(sharp);
    // Makes sure that the sharp picture has enough edges; with only a handful, the comparison
    // below would say little.
    EXPECT_GT(sharpSteps, 500);
    EXPECT_LT(SteepSteps(PngImage::Load(quarter)), sharpSteps / 2);
}

}  // namespace
}  // namespace game
