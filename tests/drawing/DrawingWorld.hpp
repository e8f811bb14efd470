#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/ScreenPixels.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game::test {

// A phone's world drawn in a real window under a private Xvfb, as the client loads it: the
// shipped templates and content tables, the scene's GameManager. Without a display the test is
// skipped. The picture helpers serve drawings of other worlds too.
class DrawingWorld : public ::testing::Test {
public:
    // The window's picture, kept as `name` in the build folder.
    static engine::test::PngImage Shot(engine::Presentation& window, const std::string& name);
    // Pixels of the element's rectangle in the picture for which `test` holds.
    template <class Test>
    static int In(const engine::test::PngImage& image, engine::GameObject& element, Test test) {
        return engine::test::CountPixels(image, engine::test::WindowRect(element, image.height),
                                         test);
    }
    // An item's picture covers a good part of the element (an icon).
    static bool ShowsPicture(const engine::test::PngImage& image, engine::GameObject& element);
    // Light letters stand in the element (a label or an amount).
    static bool Lettered(const engine::test::PngImage& image, engine::GameObject& element);

protected:
    DrawingWorld();
    void SetUp() override;

    // The shipped character with its on-screen canvas shown, as at the end of loading.
    engine::GameObject& Character();
    engine::test::PngImage Shot(const std::string& name) { return Shot(presentation, name); }
    void Step(int frames = 1);

    const std::filesystem::path data;
    engine::test::XvfbDisplay display;  // outlives the world's window
    engine::World world;
    engine::Assets& assets;
    engine::Presentation& presentation;
};

}  // namespace game::test
