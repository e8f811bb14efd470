/*
 * Prepares a client world with shipped data and a window under a virtual display, then judges
 * screenshots by counting pixels. SetUp loads the templates and tables before the presentation
 * starts. Tests advance time with Step, save a picture with Shot and pass it to the helpers.
 */
#include "tests/drawing/DrawingWorld.hpp"

#include "game/app/ProgramData.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/present/DrawingWindow.hpp"

namespace game::test {

namespace fs = std::filesystem;

DrawingWorld::DrawingWorld()
    : data(fs::path(FH_SOURCE_DIR) / "data"),
      world(engine::World::Role::Client, {.name = "client", .logEcho = false, .logCapture = true}),
      assets(engine::Assets::Of(world)),
      presentation(engine::Presentation::Of(world)) {}

void DrawingWorld::SetUp() {
    // The skip returns from SetUp at once, so without a display no data is loaded and no window is
    // started.
    if (!display.Running()) GTEST_SKIP() << display.Error();
    const ProgramData program = ProgramData::Load(data, ComponentSet::Client);
    assets.SetCatalogue(program.catalogue);
    world.Statics<WorldContent>().tables = program.tables;
    world.CreateObject("GameManager").AddComponent<GameManager>();
    ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(data)));
}

engine::GameObject& DrawingWorld::Character() {
    engine::GameObject& body = *assets.Instantiate("Character");
    body.FindChild("PlayerCanvas")->SetActive(true);
    return body;
}

engine::test::PngImage DrawingWorld::Shot(engine::Presentation& window, const std::string& name) {
    const fs::path file = fs::path(FH_BINARY_DIR) / name;
    EXPECT_TRUE(window.SaveScreenshot(file)) << name;
    return engine::test::PngImage::Load(file);
}

bool DrawingWorld::ShowsPicture(const engine::test::PngImage& image, engine::GameObject& element) {
    // The rectangle depends on the picture's height, so image and element must belong to the same
    // window.
    const engine::Rect r = engine::test::WindowRect(element, image.height);
    // More than a twelfth must match: a 48 by 48 element has 2304 pixels, so 193 are enough and
    // 192 are not.
    return In(image, element, engine::test::Pictured) > int(r.width * r.height) / 12;
}

bool DrawingWorld::Lettered(const engine::test::PngImage& image, engine::GameObject& element) {
    return In(image, element, engine::test::Light) > 8;
}

void DrawingWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(1.0 / 30);
}

}  // namespace game::test
