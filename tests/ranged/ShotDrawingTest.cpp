// A tracer, a muzzle flash and a throw arc from the shipped templates, drawn in a real window
// under a private Xvfb.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/LineRenderer.hpp"
#include "game/player/GunEffects.hpp"
#include "game/player/HitMaker.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/PngImage.hpp"

namespace game {
namespace {

using engine::Vec3;
using engine::test::PngImage;

// Pixels of the image's part (fractions of its width and height) close to a colour.
int Near(const PngImage& image, float r, float g, float b, float x0, float x1) {
    // Scans the full height, but only columns from x0 up to, not including, x1: at a width of 100,
    // 0.4 to 0.6 covers columns 40 to 59.
    int found = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width);
             ++x) {
            const Vec3 p = image.At(x, y) / 255.0f;
            // The tolerances are wide enough that a pixel of (1, 0.82, 0.35) passes as both tracer
            // and flash, so mainly the column ranges tell those two apart. The arc's white needs a
            // blue above 0.8, which neither of them allows.
            if (std::abs(p.x - r) < 0.15f && std::abs(p.y - g) < 0.15f && std::abs(p.z - b) < 0.2f)
                ++found;
        }
    return found;
}

class ShotDrawing : public test::DrawingWorld {};

TEST_F(ShotDrawing, TracerFlashAndArc) {
    engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    // Unrotated, the camera looks along +z, so what is placed at z = 0 lies 6 units ahead of it.
    camera.GetTransform().SetPositionAndRotation({0, 2, -6}, engine::Identity());

    // Left: a tracer across the view. Middle: a gun slot's flash. Right: a throw's arc.
    assets.Instantiate("BulletTracer", Vec3(-2.5f, 2, 0),
                       glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    engine::GameObject* character = assets.Instantiate("Character");
    ASSERT_TRUE(character);
    engine::GameObject* gun = character->FindChild("AllWeapons/Revolver");
    ASSERT_TRUE(gun);
    // The body goes far above the view so that only the gun is drawn. The gun is detached
    // afterwards and given its own place, free of the character's transform.
    character->GetTransform().SetPosition(Vec3(0, 100, 0));
    gun->SetParent(nullptr);
    gun->GetTransform().SetPosition(Vec3(0, 1.6f, 0));
    gun->SetActive(true);
    world.Step(1.0 / 30);
    gun->GetComponent<GunEffects>()->PlayAudioAndEffects();

    engine::GameObject& aim = world.CreateObject("Aim");
    // Aim and hand share one position, which leaves no gap between them where something could
    // block the throw.
    aim.GetTransform().SetPosition(Vec3(1.5f, 1, 0));
    engine::GameObject& hand = world.CreateObject("Hand");
    hand.GetTransform().SetPositionAndRotation(Vec3(1.5f, 1, 0),
                                               glm::angleAxis(glm::radians(60.0f), Vec3(0, 1, 0)));
    engine::GameObject& arc = world.CreateObject("Arc");
    auto& line = arc.AddComponent<engine::LineRenderer>();
    line.width = 0.08f;
    HitMaker& maker = world.CreateObject("HitButton").AddComponent<HitMaker>();
    maker.raycastOrigin = &aim;
    maker.startTransform = &hand;
    maker.lineRendererForGrenade = &line;
    maker.segmentCount = 6;
    maker.initialVelocity = 4;
    // The points have to be calculated before DrawTrajectory can hand them to the line.
    maker.CalculateTrajectory();
    maker.DrawTrajectory();
    // Only 0.03 seconds pass before the picture, as the flash and the tracer are short-lived.
    world.Run(0.03, 1.0 / 60);

    const PngImage image = Shot("ranged_tracer_flash_arc.png");
    ASSERT_GT(image.width, 0);
    // Lower bounds rather than exact counts: the test asks whether each effect is visible in its
    // part of the picture, not for its precise shape.
    EXPECT_GT(Near(image, 1.0f, 0.85f, 0.4f, 0, 0.45f), 20) << "tracer";
    EXPECT_GT(Near(image, 1.0f, 0.8f, 0.3f, 0.4f, 0.6f), 5) << "flash";
    EXPECT_GT(Near(image, 1.0f, 1.0f, 1.0f, 0.55f, 1), 20) << "arc";
}

}  // namespace
}  // namespace game
