/*
 * Checks which colliders a sphere or box overlap reports, and in what order. Results go into the
 * caller's buffer ordered by object and then by the order in which colliders joined that object,
 * and the returned count says how many entries were filled. Layer masks and the trigger setting
 * filter what is found.
 */
#include <array>

#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace engine {
namespace {

using OverlapTest = PhysicsFixture;

std::vector<std::string> Names(std::span<Collider*> found) {
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->GetGameObject().Name());
    return names;
}

TEST_F(OverlapTest, SphereOverlapIsOrderedByObjectAndCutAtTheBuffer) {
    // Made far to near, so that neither distance nor position gives the object order.
    MakeSphere("a", {3, 0, 0}, 0.5f);
    MakeBox("b", {-2, 0, 0}, Vec3(1));
    MakeSphere("c", {0, 1, 0}, 0.5f, Layers::Block);
    MakeSphere("d", {0, 0, 1}, 0.5f, Layers::Default, true);
    MakeSphere("far", {10, 0, 0}, 0.5f);

    std::array<Collider*, 8> buffer{};
    std::size_t n = physics.OverlapSphere(Vec3(0), 3, buffer);
    EXPECT_EQ(Names({buffer.data(), n}), (std::vector<std::string>{"a", "b", "c", "d"}));
    // "c" and "d" are nearer to the centre than "a" and "b", yet they are the ones cut: a short
    // buffer keeps the first objects, not the closest.
    n = physics.OverlapSphere(Vec3(0), 3, std::span(buffer).first(2));
    EXPECT_EQ(Names({buffer.data(), n}), (std::vector<std::string>{"a", "b"}));
    // The mask removes "c" and the trigger setting removes "d".
    n = physics.OverlapSphere(Vec3(0), 3, buffer, Layers::All & ~Layers::Bit(Layers::Block),
                              TriggerQuery::Ignore);
    EXPECT_EQ(Names({buffer.data(), n}), (std::vector<std::string>{"a", "b"}));
    // The count is what was written, not what was there to find, so an empty buffer gives 0.
    EXPECT_EQ(physics.OverlapSphere(Vec3(0), 3, std::span<Collider*>()), 0u);

    // Surfaces: "a" reaches x = 2.5, the box x = -1.5.
    n = physics.OverlapSphere(Vec3(0), 1.49f, buffer);
    EXPECT_EQ(Names({buffer.data(), n}), (std::vector<std::string>{"c", "d"}));
    // Only "b" can answer: "c" is on another layer, "d" is a trigger and "a" starts at x = 2.5.
    // Its face at -1.5 lies between the two radii.
    EXPECT_TRUE(
        physics.CheckSphere(Vec3(0), 1.51f, Layers::Bit(Layers::Default), TriggerQuery::Ignore));
    EXPECT_FALSE(
        physics.CheckSphere(Vec3(0), 1.49f, Layers::Bit(Layers::Default), TriggerQuery::Ignore));
}

TEST_F(OverlapTest, BoxOverlapTurnsWithItsRotationAndSeesEveryShape) {
    MakeSphere("corner", {1.3f, 0, 0}, 0.1f);
    GameObject& capsule = world.CreateObject("capsule");
    capsule.GetTransform().SetPosition({0, 0, 3});
    capsule.AddComponent<CapsuleCollider>().SetHeight(2);
    GameObject& terrain = world.CreateObject("terrain");
    terrain.GetTransform().SetPosition({-10, -5, -10});
    // A flat field at y = -5, with its corner at the object's position, so it spans -10 to 10 in x
    // and z.
    terrain.AddComponent<HeightFieldCollider>().SetHeights(2, 2, {0, 0, 0, 0}, {20, 20});

    std::array<Collider*, 4> buffer{};
    // A unit cube reaches x = 1 (misses the sphere); turned 45 degrees it reaches x = 1.41.
    EXPECT_EQ(physics.OverlapBox(Vec3(0), Vec3(1), Identity(), buffer), 0u);
    // The second argument holds half extents, so Vec3(1) reaches one unit each way. The sphere
    // begins at x = 1.2, between 1 and 1.41.
    std::size_t n = physics.OverlapBox(Vec3(0), Vec3(1), EulerDegrees(0, 45, 0), buffer);
    EXPECT_EQ(Names({buffer.data(), n}), (std::vector<std::string>{"corner"}));
    // Stretched along z to the capsule and down to the terrain.
    n = physics.OverlapBox(Vec3(0, -2, 0), Vec3(0.5f, 3.1f, 2.6f), Identity(), buffer);
    // The box spans y -5.1 to 1.1 and z up to 2.6, just enough to touch both; at 0.5 wide each way
    // it stays clear of the corner sphere.
    EXPECT_EQ(Names({buffer.data(), n}), (std::vector<std::string>{"capsule", "terrain"}));
}

TEST_F(OverlapTest, SeveralCollidersOfOneObjectComeInTheOrderTheyJoined) {
    GameObject& object = MakeSphere("object", {0, 0, 0}, 0.5f);
    object.AddComponent<BoxCollider>().SetCenter({1, 0, 0});
    MakeSphere("other", {0, 0, 0}, 0.5f);
    std::array<Collider*, 4> buffer{};
    // Covers x 0.3 to 0.7, which meets both spheres of radius 0.5 and the box centred at x = 1.
    const std::size_t n = physics.OverlapSphere(Vec3(0.5f, 0, 0), 0.2f, buffer);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(buffer[0], object.GetComponent<SphereCollider>());
    EXPECT_EQ(buffer[1], object.GetComponent<BoxCollider>());
    // Its sphere coincides with the first one, but the object was made later, so it comes after
    // both colliders of "object".
    EXPECT_EQ(buffer[2]->GetGameObject().Name(), "other");
}

}  // namespace
}  // namespace engine
