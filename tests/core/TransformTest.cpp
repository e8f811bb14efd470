#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.hpp"

namespace {

using engine::Vec3;
using engine::World;

bool Near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(Transform, WorldPoseFollowsTheParentChain) {
    World world(World::Role::Client, {.logEcho = false});
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(engine::EulerDegrees(0, 90, 0));
    child.GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(child.GetTransform().Position(), {11, 0, 0}));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), {1, 0, 0}));
    child.GetTransform().SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), {0, 5, 0}));
}

TEST(Transform, ReparentKeepsWorldPoseOrGoesToLocalZero) {
    World world(World::Role::Client, {.logEcho = false});
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    auto& o = world.CreateObject("o");
    a.GetTransform().SetPosition({1, 2, 3});
    b.GetTransform().SetPosition({-5, 0, 0});
    o.GetTransform().SetPosition({4, 4, 4});
    o.SetParent(&a);
    EXPECT_TRUE(Near(o.GetTransform().Position(), {4, 4, 4}));
    o.SetParent(&b, false);
    EXPECT_TRUE(Near(o.GetTransform().Position(), {-5, 0, 0}));
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(b.Child(0), &o);
}

TEST(Transform, ReparentingUnderOwnDescendantIsIgnored) {
    World world(World::Role::Client, {.logEcho = false});
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST(Transform, ChildrenKeepOrderAndAreFoundByNameOrPath) {
    World world(World::Role::Client, {.logEcho = false});
    auto& root = world.CreateObject("root");
    auto& first = world.CreateObject("Hand", &root);
    auto& second = world.CreateObject("Body", &root);
    auto& nested = world.CreateObject("Grip", &first);
    EXPECT_EQ(root.Child(0), &first);
    EXPECT_EQ(root.Child(1), &second);
    EXPECT_EQ(root.Child(2), nullptr);
    EXPECT_EQ(root.FindChild("Body"), &second);
    EXPECT_EQ(root.FindChild("Hand/Grip"), &nested);
    EXPECT_EQ(root.FindChild("Hand/Nope"), nullptr);

    auto& third = world.CreateObject("Cap", &root);
    third.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetTransform().Children(),
              (std::vector<engine::GameObject*>{&third, &first, &second}));
    third.GetTransform().SetSiblingIndex(99);  // past the end: the last place
    EXPECT_EQ(root.GetTransform().Children(),
              (std::vector<engine::GameObject*>{&first, &second, &third}));
}

TEST(Transform, WatchedObjectsReportMovesOfThemselvesAndTheirAncestors) {
    World world(World::Role::Client, {.logEcho = false});
    auto& parent = world.CreateObject("p");
    auto& watched = world.CreateObject("w", &parent);
    watched.SetTransformWatched(true);
    world.TakeChangedTransforms();
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetPosition({2, 0, 0});
    auto changed = world.TakeChangedTransforms();
    ASSERT_EQ(changed.size(), 1u);  // reported once however often it moved
    EXPECT_EQ(changed[0], &watched);
    EXPECT_TRUE(world.TakeChangedTransforms().empty());
}

}  // namespace
