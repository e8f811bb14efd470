// A character wearing the metal facemask beside a blast's burst, drawn in a real window under a
// private Xvfb: the mask covers the head and the burst lights its patch of the sky.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/PngImage.hpp"

namespace game {
namespace {

using engine::Vec3;
using engine::test::PngImage;

// Pixels of the box that differ clearly between two pictures.
int Changed(const PngImage& a, const PngImage& b, int left, int top, int right, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Vec3 p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.x - q.x) + std::abs(p.y - q.y) + std::abs(p.z - q.z) > 30) ++changed;
        }
    return changed;
}

class BlastDrawing : public test::DrawingWorld {};

TEST_F(BlastDrawing, AMaskedHeadBesideABurst) {
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::EulerDegrees(50, -30, 0));
    sun.AddComponent<engine::DirectionalLight>();
    engine::GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition(Vec3(0, 1.6f, -2.2f));
    auto& camera = eye.AddComponent<engine::Camera>();

    engine::GameObject* character = assets.Instantiate("Character", Vec3(0), engine::Identity());
    ASSERT_TRUE(character);
    auto& clothes = *character->GetComponent<ClothAdder>();
    world.Step(1.0 / 30);
    const PngImage before = Shot("blast_bare.png");

    clothes.AddClothes("Wear_MetalFacemask", 30, 53);
    assets.Instantiate("ExplosionEffect", Vec3(2.6f, 2.2f, 4), engine::Identity());
    for (int i = 0; i < 6; ++i) world.Step(1.0 / 30);
    const PngImage after = Shot("blast_and_helmet.png");

    ASSERT_EQ(after.width, 1280);
    ASSERT_EQ(before.width, after.width);
    const auto box = [&](const Vec3& centre, float half) {
        const Vec3 low = camera.WorldToScreenPoint(centre - Vec3(half, half, 0));
        const Vec3 high = camera.WorldToScreenPoint(centre + Vec3(half, half, 0));
        return std::array<int, 4>{int(low.x), after.height - int(high.y), int(high.x),
                                  after.height - int(low.y)};
    };
    // The mask sits where the head is.
    const auto head = box(Vec3(0, 1.64f, 0), 0.12f);
    const int headArea = (head[2] - head[0]) * (head[3] - head[1]);
    EXPECT_GT(Changed(before, after, head[0], head[1], head[2], head[3]), headArea / 3);
    // The burst's sparks spread around its point.
    const auto burst = box(Vec3(2.6f, 2.2f, 4), 0.8f);
    EXPECT_GT(Changed(before, after, burst[0], burst[1], burst[2], burst[3]), 200);
}

}  // namespace
}  // namespace game
