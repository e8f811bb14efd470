#include "engine/physics/CharacterController.hpp"
#include "engine/physics/GroundTest.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace engine {
namespace {

// A floor whose top is y = 0 and a character whose object stands at its feet.
class CharacterControllerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        MakeBox("floor", {0, -0.5f, 0}, {200, 1, 200}, Layers::Terrain);
        character = &world.CreateObject("character");
        character->GetTransform().SetPosition({0, 0.5f, 0});
        controller = &character->AddComponent<CharacterController>();
        controller->SetHeight(1.78f);
        controller->SetRadius(0.3f);
        controller->SetCenter({0, 0.9106073f, 0});
    }

    Vec3 Feet() const { return character->GetTransform().Position(); }

    // Walks like a frame loop would: small steps with a little gravity.
    void Walk(const Vec3& velocity, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            controller->Move(velocity / 60.0f + Vec3(0, -2.0f / 60, 0));
    }

    GameObject* character = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, FallsOntoFlatGroundAndWalksOnIt) {
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_EQ(controller->Move({0, -2, 0}), CollidedBelow);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Feet().y, 0, 0.02f);

    Walk({4, 0, 0}, 1);
    EXPECT_NEAR(Feet().x, 4, 0.1f);
    EXPECT_NEAR(Feet().y, 0, 0.02f);
    EXPECT_TRUE(controller->IsGrounded());

    // Moving up into the air leaves the ground.
    EXPECT_EQ(controller->Move({0, 1, 0}), CollidedNone);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_NEAR(Feet().y, 1, 0.02f);
}

TEST_F(CharacterControllerTest, AWallStopsItAndItSlidesAlongTheWall) {
    MakeBox("wall", {3, 1, 0}, {1, 4, 40});  // its face at x = 2.5
    controller->Move({0, -1, 0});
    EXPECT_EQ(controller->Move({5, 0, 0}) & CollidedSides, CollidedSides);
    EXPECT_NEAR(Feet().x, 2.5f - 0.3f, 0.03f);

    controller->Move({2, -0.1f, 2});
    EXPECT_NEAR(Feet().x, 2.2f, 0.03f);
    EXPECT_NEAR(Feet().z, 2, 0.05f);  // the part along the wall is kept
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffsetButNotHigher) {
    // Four stairs of 0.25 and one unit deep from x = 1, then a 0.5 ledge from x = 5.
    for (int i = 0; i < 4; ++i)
        MakeBox("stair", {1.5f + i, 0.125f * (i + 1), 0}, {1, 0.25f * (i + 1), 4});
    MakeBox("ledge", {6, 1 + 0.25f, 0}, {2, 0.5f, 4});
    controller->Move({0, -1, 0});
    Walk({2, 0, 0}, 2.4f);
    EXPECT_NEAR(Feet().y, 1, 0.03f);
    EXPECT_GT(Feet().x, 4.2f);
    EXPECT_LT(Feet().x, 4.8f);  // held at the ledge's edge
}

TEST_F(CharacterControllerTest, ClimbsGentleSlopesButNotSteepOnes) {
    // Thin slabs through the floor that come out of it near x = 4.8 and rise along x.
    auto ramp = [&](const char* name, float z, float degrees) {
        GameObject& box = MakeBox(name, {5, 0, z}, {10, 0.2f, 3});
        box.GetTransform().SetRotation(EulerDegrees(0, 0, degrees));
    };
    ramp("gentle", 0, 30);
    ramp("steep", 10, 60);
    character->GetTransform().SetPosition({2, 0, 0});
    controller->Move({0, -1, 0});
    Walk({2, 0, 0}, 3);
    EXPECT_GT(Feet().x, 7.5f);
    EXPECT_GT(Feet().y, 1.5f);  // well up the 30 degree ramp

    character->GetTransform().SetPosition({2, 0, 10});
    controller->Move({0, -1, 0});
    Walk({2, 0, 0}, 3);
    EXPECT_LT(Feet().y, 0.1f);  // the 60 degree ramp is a wall
    EXPECT_LT(Feet().x, 4.8f);
    EXPECT_EQ(controller->Flags() & CollidedSides, CollidedSides);
}

TEST_F(CharacterControllerTest, CrouchingLowersTheCapsuleUnderALowCeiling) {
    MakeBox("ceiling", {3, 1.5f + 0.5f, 0}, {2, 1, 4});  // its underside at y = 1.5
    controller->Move({0, -1, 0});
    Walk({2, 0, 0}, 1.5f);
    EXPECT_LT(Feet().x, 2 - 0.29f);  // standing, the head meets the ceiling's edge

    controller->SetHeight(1.18f);
    controller->SetCenter({0, 0.6f, 0});
    Walk({2, 0, 0}, 1.5f);
    EXPECT_GT(Feet().x, 3.5f);
    const Bounds bounds = controller->GetBounds();
    EXPECT_NEAR(bounds.Max().y - bounds.Min().y, 1.18f, 1e-3f);
}

TEST_F(CharacterControllerTest, SwitchedOffItNeitherMovesNorBlocksATeleport) {
    struct Entered : Component {
        int count = 0;
        void OnTriggerEnter(Collider&) override { ++count; }
    };
    GameObject& ladder = MakeBox("ladder", {50, 1, 0}, {1, 2, 1}, Layers::Default, true);
    auto& entered = ladder.AddComponent<Entered>();
    controller->Move({0, -1, 0});

    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({1, 0, 0}), CollidedNone);
    EXPECT_NEAR(Feet().x, 0, 1e-5f);
    character->GetTransform().SetPosition({50, 0.5f, 0});
    controller->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(entered.count, 1);
    EXPECT_NEAR(Feet().x, 50, 1e-5f);
    EXPECT_EQ(controller->Move({0, -1, 0}), CollidedBelow);  // inside the trigger, onto the floor
    EXPECT_NEAR(Feet().y, 0, 0.02f);
}

TEST_F(CharacterControllerTest, GroundTestNeedsBothTheSphereAndTheRay) {
    const Layers::Mask ground = Layers::Bit(Layers::Terrain);
    EXPECT_TRUE(GroundTest::Grounded(physics, {0, 0.05f, 0}, -0.14f, 0.28f, 0.5f, ground));
    EXPECT_FALSE(GroundTest::Grounded(physics, {0, 0.6f, 0}, -0.14f, 0.28f, 0.5f, ground));
    EXPECT_FALSE(GroundTest::Grounded(physics, {0, 0.05f, 0}, -0.14f, 0.28f, 0.5f,
                                      Layers::Bit(Layers::Block)));
    // At the floor's edge the sphere still touches but the ray from the feet misses.
    EXPECT_FALSE(GroundTest::Grounded(physics, {100.2f, 0.05f, 0}, -0.14f, 0.28f, 0.5f, ground));
}

}  // namespace
}  // namespace engine
