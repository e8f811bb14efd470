/*
 * Checks world and local poses, parenting, child order and change reports on small object trees.
 * Many tests set a pose on one object and read it on another, so the parent chain has to carry the
 * result. Pose comparisons allow a small tolerance for floating-point error. Change reports are
 * pulled: TakeChangedTransforms fills a vector with the watched objects moved since the last call,
 * so a test empties the list before the move it wants to see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
    // A yaw of 90 degrees turns local +z into world +x, so the child lands at 10 + 1 = 11 on x and
    // faces along +x.
    child.GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(child.GetTransform().Position(), {11, 0, 0}));
    EXPECT_TRUE(Near(child.GetTransform().Forward(), {1, 0, 0}));
    // Setting a world position works back to a local one: (10, 5, 0) less the parent's (10, 0, 0)
    // is (0, 5, 0), and the yaw leaves the y axis alone.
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
    // With false the local position goes to zero, so the object lands exactly on b.
    o.SetParent(&b, false);
    EXPECT_TRUE(Near(o.GetTransform().Position(), {-5, 0, 0}));
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(b.Child(0), &o);
}

TEST(Transform, ReparentingUnderOwnDescendantIsIgnored) {
    World world(World::Role::Client, {.logEcho = false});
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    // Would make a cycle, so the call changes nothing.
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
    std::vector<engine::GameObject*> changed;
    // Discards whatever creation and watching may have reported.
    world.TakeChangedTransforms(changed);
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetPosition({2, 0, 0});
    world.TakeChangedTransforms(changed);
    ASSERT_EQ(changed.size(), 1u);  // reported once however often it moved
    EXPECT_EQ(changed[0], &watched);
    // The vector still holds the last report; an empty result shows that the call replaces its
    // contents.
    world.TakeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty());
}

TEST(Transform, DeepChildrenFollowEveryMoveWhetherReadOrNot) {
    World world(World::Role::Client, {.logEcho = false});
    auto& root = world.CreateObject("root");
    auto& mid = world.CreateObject("mid", &root);
    auto& leaf = world.CreateObject("leaf", &mid);
    mid.GetTransform().SetLocalPosition({0, 1, 0});
    leaf.GetTransform().SetLocalPosition({0, 0, 1});
    // The fourth move repeats the third, which nobody read: the leaf must still come out at (3, 1,
    // 1) although the root's position did not change in that step.
    const Vec3 moves[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {-4, 0, 2}};
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        root.GetTransform().SetPosition(moves[i]);
        if (i % 2 == 0) continue;  // a move nobody read in between
        EXPECT_TRUE(Near(leaf.GetTransform().Position(), moves[i] + Vec3(0, 1, 1))) << i;
    }
    // The last move, index 4, is unread at this point. Detaching must still take it in: mid ends
    // at (-4, 0, 2) + (0, 1, 0) = (-4, 1, 2), the leaf one further on z, and the root's later move
    // touches neither.
    mid.SetParent(nullptr);  // keeps its world pose; the leaf goes with it
    root.GetTransform().SetPosition({50, 0, 0});
    EXPECT_TRUE(Near(leaf.GetTransform().Position(), Vec3(-4, 1, 3)));
}

TEST(Transform, WatchedObjectsAreReportedUnderTheirCurrentAncestorsOnly) {
    World world(World::Role::Client, {.logEcho = false});
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    auto& holder = world.CreateObject("holder", &a);
    auto& watched = world.CreateObject("w", &holder);
    world.CreateObject("plain", &a);
    watched.SetTransformWatched(true);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool reported;
    };
    // The cases share one world and build on each other, so their order matters: the third moves
    // holder from a to b, and the fourth and fifth depend on it.
    const Case cases[] = {
        {"ancestor moves twice unread",
         [&] {
             a.GetTransform().SetPosition({1, 0, 0});
         },
         true},
        {"again without a read",
         [&] {
             a.GetTransform().SetPosition({2, 0, 0});
         },
         true},
        {"moved to another parent", [&] { holder.SetParent(&b); }, true},
        {"old ancestor moves",
         [&] {
             a.GetTransform().SetPosition({3, 0, 0});
         },
         false},
        {"new ancestor moves",
         [&] {
             b.GetTransform().SetPosition({0, 3, 0});
         },
         true},
        {"no longer watched",
         [&] {
             watched.SetTransformWatched(false);
             b.GetTransform().SetPosition({0, 4, 0});
         },
         false},
    };
    std::vector<engine::GameObject*> changed;
    world.TakeChangedTransforms(changed);
    for (const Case& c : cases) {
        c.act();
        world.TakeChangedTransforms(changed);
        // Counting shows both that the object is there and that it is not listed twice.
        EXPECT_EQ(std::count(changed.begin(), changed.end(), &watched), c.reported ? 1 : 0)
            << c.what;
    }
}

}  // namespace
