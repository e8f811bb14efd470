/*
 * Draws a scene through the real desktop devices on a virtual X display, saves it as PNG and
 * judges the pixels. BuildScene fills the world with terrain, shapes, grass, smoke, an arc and a
 * UI panel. The test then checks that many colours appear, that the panel and its letters stand
 * out, and that the ground gets brighter once the sun's shadows are off. It compares counts with
 * generous limits instead of a reference picture, and is skipped when no display can be started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "engine/present/render/InstancedRenderer.hpp"
#include "engine/present/render/LineRenderer.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/render/ParticleSystem.hpp"
#include "engine/present/render/TerrainTile.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace engine::test {
namespace {

// The sum of the three channel differences: (10, 20, 30) against (20, 20, 0) gives 10 + 0 + 30 =
// 40. The limits of 100 and 150 below are on this scale.
float Difference(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// The mesh name also serves as the object's name.
GameObject& Shape(World& world, const char* mesh, Vec3 at, Vec3 scale, Color color) {
    GameObject& object = world.CreateObject(mesh);
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.meshName = mesh;
    renderer.material.color = color;
    return object;
}

// A small scene: hilly terrain, a few shapes casting shadows, grass, smoke, a throw arc, and a
// UI panel with text.
void BuildScene(World& world) {
    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPositionAndRotation({0, 9, -22}, EulerDegrees(22, 0, 0));

    // The test finds this object by its name to switch the shadows off, so the two must agree.
    GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<DirectionalLight>();
    sun.GetTransform().SetRotation(EulerDegrees(50, -40, 0));

    GameObject& ground = world.CreateObject("Terrain");
    HeightField field;
    // 33 samples a side leave 32 gaps across the size of 64, so neighbouring samples are 2 units
    // apart.
    field.resolution = 33;
    field.size = 64;
    // Heights are stored row by row, x running fastest. Beyond row 24 the ground climbs by 1.2 a
    // row, which makes 9.6 extra at the last row, 32, and forms a slope at the back of the view.
    for (int z = 0; z < field.resolution; ++z)
        for (int x = 0; x < field.resolution; ++x)
            field.heights.push_back(1.5f * std::sin(float(x) * 0.35f) * std::cos(float(z) * 0.3f) +
                                    (z > 24 ? float(z - 24) * 1.2f : 0));
    ground.GetTransform().SetPosition({-32, -1.5f, -20});
    ground.AddComponent<TerrainTile>().SetHeights(field);

    Shape(world, "box", {-4, 1, 0}, {2, 2, 2}, {0.7f, 0.45f, 0.25f, 1});
    Shape(world, "sphere", {0, 1.2f, 2}, {2, 2, 2}, {0.8f, 0.2f, 0.2f, 1});
    Shape(world, "cylinder", {4, 1.5f, 0}, {1, 1.5f, 1}, {0.3f, 0.5f, 0.8f, 1});
    Shape(world, "capsule", {7, 1, 4}, {1, 1, 1}, {0.9f, 0.8f, 0.3f, 1});
    Shape(world, "wedge", {-8, 0.5f, 4}, {3, 1, 3}, {0.5f, 0.5f, 0.5f, 1});

    auto& grass = world.CreateObject("Grass").AddComponent<InstancedRenderer>();
    grass.material.color = {0.3f, 0.7f, 0.25f, 1};
    std::vector<Mat4> blades;
    for (int i = 0; i < 200; ++i) {
        // Twenty blades a row, and i / 20 is an integer division that gives rows 0 to 9. Blade 45
        // is number 5 in row 2, at x = -10 + 5 = -5 and z = -8 + 2 * 0.5 = -7.
        Mat4 m =
            glm::translate(Mat4(1), Vec3(-10 + float(i % 20), 0.2f, -8 + float(i / 20) * 0.5f));
        // glm::scale multiplies on the right, so a blade is scaled first and then moved; its
        // position is not scaled.
        blades.push_back(glm::scale(m, Vec3(0.3f, 0.6f, 0.3f)));
    }
    grass.SetInstances(std::move(blades));

    GameObject& smoke = world.CreateObject("Smoke");
    smoke.GetTransform().SetPosition({4, 3, 0});
    auto& particles = smoke.AddComponent<ParticleSystem>();
    particles.burst = 20;
    particles.size = 0.6f;
    particles.color = {0.9f, 0.9f, 0.9f, 0.8f};
    particles.Play();

    auto& arc = world.CreateObject("Arc").AddComponent<LineRenderer>();
    arc.width = 0.15f;
    arc.color = {1, 0.9f, 0.2f, 1};
    std::vector<Vec3> points;
    for (int i = 0; i <= 20; ++i) {
        float t = float(i) / 20;
        // A parabola over 21 points: both ends are at height 2, and the middle, t = 0.5, is at 2 +
        // 6 * 0.25 * 2 = 5.
        points.push_back({-6 + 12 * t, 2 + 6 * t * (1 - t) * 2, -4});
    }
    arc.SetPositions(points);

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = world.CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    // Anchors and pivot are all at the top left corner and y points up, so the offset (20, -20)
    // moves the panel right and down. The pixel checks in the test depend on this place and size.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {20, -20};
    rect.sizeDelta = {260, 90};
    panel.AddComponent<engine::Image>().color = {0.08f, 0.1f, 0.2f, 0.9f};
    GameObject& label = world.CreateObject("Label", &panel);
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchorMin = {0, 0};
    // With the anchors at opposite corners and no extra size, the label covers the whole panel,
    // and its text is centred there.
    labelRect.anchorMax = {1, 1};
    labelRect.sizeDelta = {0, 0};
    auto& text = label.AddComponent<Text>();
    text.text = "Farhollow <color=#FFD040>42</color>";
    text.fontSize = 28;
    text.alignment = TextAnchor::MiddleCenter;
    text.outline = true;
}

TEST(GlDrawing, SceneWithShadowsAndUiReachesThePng) {
    XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();

    World world(World::Role::Client, {.name = "client", .logEcho = true, .logCapture = true});
    Presentation& presentation = Presentation::Of(world);
    PresentationOptions options;
    options.headless = false;
    options.width = 640;
    options.height = 360;
    options.audio = false;
    options.devices = &DesktopDevices();
    ASSERT_TRUE(presentation.Start(options));
    ASSERT_EQ(presentation.GetScreen().Width(), 640);
    BuildScene(world);
    // Two steps of 0.05 s, so that the scene has been updated and drawn before the picture is
    // taken.
    world.Run(0.1, 0.05);

    const std::filesystem::path shot = std::filesystem::path(FH_BINARY_DIR) / "present_scene.png";
    ASSERT_TRUE(presentation.SaveScreenshot(shot));
    PngImage image = PngImage::Load(shot);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 360);

    // Not blank: many different colours.
    std::vector<bool> seen(4096);
    int distinct = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        // The high 4 bits of red, green and blue side by side: (255, 128, 0) gives 15, 8 and 0, so
        // the key is 15 * 256 + 8 * 16 + 0 = 3968.
        std::size_t key =
            (image.rgb[i] >> 4) << 8 | (image.rgb[i + 1] >> 4) << 4 | image.rgb[i + 2] >> 4;
        if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(distinct, 40);

    // The panel (window 20..280 x 20..110) against the sky at the same height on the right.
    Vec3 panelPixel = image.At(30, 30), sky = image.At(600, 30);
    EXPECT_GT(Difference(panelPixel, sky), 100);
    int bright = 0;  // the label's letters inside the panel
    // Stays 5 pixels inside the panel's edges, so that the scene behind it is not counted as
    // letters.
    for (int y = 25; y < 105; ++y)
        for (int x = 25; x < 275; ++x)
            if (Difference(image.At(x, y), panelPixel) > 150) ++bright;
    EXPECT_GT(bright, 100);

    // Shadows: switching the sun's shadows off brightens part of the ground.
    world.FindObject("Sun")->GetComponent<DirectionalLight>()->shadows = false;
    // The change shows only in a newly drawn frame, so a step has to come before the second
    // screenshot.
    world.Step(0.05);
    const std::filesystem::path unshadowed =
        std::filesystem::path(FH_BINARY_DIR) / "present_scene_noshadow.png";
    ASSERT_TRUE(presentation.SaveScreenshot(unshadowed));
    PngImage without = PngImage::Load(unshadowed);
    int brighter = 0;
    // Starts below the panel, which ends at row 110, so the UI plays no part in the comparison.
    for (int y = 120; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            Vec3 a = image.At(x, y), b = without.At(x, y);
            // The margin of 30 on the channel sum, 10 a channel on average, ignores small
            // differences between the two frames.
            if (b.x + b.y + b.z > a.x + a.y + a.z + 30) ++brighter;
        }
    EXPECT_GT(brighter, 500);
}

}  // namespace
}  // namespace engine::test
