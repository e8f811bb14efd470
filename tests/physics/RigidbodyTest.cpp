/*
 * Drops, blasts and teleports small boxes above a wide floor and checks where the simulation
 * leaves them. SetUp lays the floor and a field of posts before each test, and Piece adds a box
 * with a Rigidbody. The world then runs for a while before positions or velocities are read.
 */
#include "engine/physics/Rigidbody.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace engine {
namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The box is 1 thick around y = -0.5, so its top face lies at y = 0 and a piece with edges
        // of 0.5 rests with its centre at 0.25.
        MakeBox("floor", {0, -0.5f, 0}, {100, 1, 100}, Layers::Terrain);
        // Many still colliders around, as in a real world; bodies only meet those near them.
        for (int i = 0; i < 200; ++i)
            MakeBox("post", {-40.f + (i % 20) * 4, 5, 20.f + (i / 20) * 2}, Vec3(0.5f));
    }

    GameObject& Piece(const Vec3& position) {
        GameObject& piece = MakeBox("piece", position, Vec3(0.5f));
        piece.AddComponent<Rigidbody>();
        return piece;
    }
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnTheFloor) {
    GameObject& piece = Piece({0, 3, 0});
    world.Run(3);
    EXPECT_NEAR(piece.GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(piece.GetTransform().Position().x, 0, 0.05f);
    // Its collider went with it.
    EXPECT_EQ(physics.Raycast({0, 5, 0}, Vec3(0, -1, 0))->object, &piece);
}

TEST_F(RigidbodyTest, ExplosionPushesPiecesAwayAndUpWithinItsRadiusOnly) {
    GameObject& nearPiece = Piece({2, 0.25f, 0});
    // The nearest face is at x = -8.75, beyond the blast radius of 8, so the same call must leave
    // this piece still.
    GameObject& farPiece = Piece({-9, 0.25f, 0});
    world.Run(0.5);
    auto& nearBody = *nearPiece.GetComponent<Rigidbody>();
    auto& farBody = *farPiece.GetComponent<Rigidbody>();
    nearBody.AddExplosionForce(5, {0, 0.25f, 0}, 8, 1, ForceMode::Impulse);
    farBody.AddExplosionForce(5, {0, 0.25f, 0}, 8, 1, ForceMode::Impulse);
    FixedStep();
    EXPECT_GT(nearBody.Velocity().x, 1);
    EXPECT_GT(nearBody.Velocity().y, 0.5f);
    EXPECT_NEAR(farBody.Velocity().x, 0, 1e-3f);
    world.Run(0.2);
    EXPECT_GT(nearPiece.GetTransform().Position().x, 2.2f);
}

TEST_F(RigidbodyTest, MovingTheObjectTeleportsTheBody) {
    GameObject& piece = Piece({0, 0.25f, 0});
    world.Run(0.5);
    piece.GetTransform().SetPosition({10, 0.25f, 10});
    world.Run(0.5);
    EXPECT_NEAR(piece.GetTransform().Position().x, 10, 0.05f);
    EXPECT_NEAR(piece.GetTransform().Position().y, 0.25f, 0.05f);
}

}  // namespace
}  // namespace engine
