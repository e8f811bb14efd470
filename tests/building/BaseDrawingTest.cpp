// A base in wood, stone and metal with a green and a red preview beside it, drawn from the
// shipped templates in a real window under a private Xvfb.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "game/building/BuildingBlock.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/PngImage.hpp"

namespace game {
namespace {

struct Placed {
    std::string key;
    engine::Vec3 at;
    float yaw = 0;
};

// Three foundations in a row, one per material, a wall of each on their back edges, stairs of
// wood on the first and a door frame of metal on the last.
const std::vector<Placed> kBase = {
    {"Block_Foundation", {-3, 0.5f, 0}},      {"Block_Foundation_Stone", {0, 0.5f, 0}},
    {"Block_Foundation_Metal", {3, 0.5f, 0}}, {"Block_Wall", {-3, 2.5f, 1.5f}},
    {"Block_Wall_Stone", {0, 2.5f, 1.5f}},    {"Block_DoorFrame_Metal", {3, 2.5f, 1.5f}},
    {"Block_Stairs", {-3, 2.5f, 0}, 270},
};

class BaseDrawing : public test::DrawingWorld {};

TEST_F(BaseDrawing, ThreeMaterialsAndBothPreviews) {
    engine::GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition({0, 7, -11});
    eye.GetTransform().SetRotation(engine::EulerDegrees(25, 0, 0));
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::DirectionalLight>();
    sun.GetTransform().SetRotation(engine::EulerDegrees(50, 30, 0));
    for (const Placed& block : kBase)
        ASSERT_TRUE(assets.Instantiate(block.key, block.at, engine::EulerDegrees(0, block.yaw, 0)))
            << block.key;
    // The previews beside the base: one placeable, one not.
    for (const auto& [key, at, green] :
         {std::tuple{"Preview_Foundation", engine::Vec3{-3, 0.5f, -4}, true},
          std::tuple{"Preview_Wall", engine::Vec3{3, 0, -4}, false}}) {
        engine::GameObject* made = assets.Instantiate(key, at, engine::Identity());
        ASSERT_TRUE(made) << key;
        world.Step(1.0 / 30);
        auto* preview = made->GetComponent<BuildingBlock>();
        preview->canPlace = green;
        preview->UpdateMaterials();
    }
    world.Run(0.2, 1.0 / 30);
    const engine::test::PngImage image = Shot("base_three_materials.png");
    ASSERT_GT(image.width, 0);

    int wood = 0, grey = 0, metal = 0, green = 0, red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const engine::Vec3 p = image.At(x, y);
            if (p.x > p.y + 20 && p.y > p.z + 15 && p.x < 200) ++wood;
            if (std::abs(p.x - p.y) < 6 && std::abs(p.y - p.z) < 8 && p.x > 60) ++grey;
            if (p.z > p.x + 15 && p.z > p.y + 5 && p.z < 200) ++metal;
            if (p.y > p.x + 60 && p.y > p.z + 40) ++green;
            if (p.x > p.y + 80 && p.x > p.z + 80) ++red;
        }
    const int enough = image.width * image.height / 400;
    EXPECT_GT(wood, enough);
    EXPECT_GT(grey, enough);
    EXPECT_GT(metal, enough);
    EXPECT_GT(green, enough);
    EXPECT_GT(red, enough);
}

}  // namespace
}  // namespace game
