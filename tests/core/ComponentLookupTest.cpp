/*
 * Exercises GetComponent on a single object while its components come and go, and with more
 * component types than one or two lookups would touch. Destroy takes effect only when the world
 * steps, so each removal is followed by a step before the next lookup.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace {

using engine::World;

// Each N gives a distinct component type, so a test can have as many types as it needs without
// writing them out.
template <int N>
struct Part : engine::Component {};

// Lookups are remembered per object; these cases would read a stale answer if any change of the
// object's components failed to reach what it remembers.
TEST(ComponentLookup, RememberedAnswersFollowAddsAndDestructions) {
    World world(World::Role::Server, {.logEcho = false});
    auto& o = world.CreateObject("o");
    EXPECT_EQ(o.GetComponent<Part<0>>(), nullptr);
    auto& first = o.AddComponent<Part<0>>();
    EXPECT_EQ(o.GetComponent<Part<0>>(), &first);
    auto& second = o.AddComponent<Part<0>>();
    EXPECT_EQ(o.GetComponent<Part<0>>(), &first);
    // Asking for the base class matches every component and must give the earliest one still
    // present.
    EXPECT_EQ(o.GetComponent<engine::Component>(), &first);

    world.Destroy(&first);
    world.Step(0.01);
    EXPECT_EQ(o.GetComponent<Part<0>>(), &second);
    EXPECT_EQ(o.GetComponent<engine::Component>(), &second);
    world.Destroy(&second);
    world.Step(0.01);
    EXPECT_EQ(o.GetComponent<Part<0>>(), nullptr);
}

TEST(ComponentLookup, MoreTypesThanRememberedAnswersAreEachFound) {
    World world(World::Role::Server, {.logEcho = false});
    auto& o = world.CreateObject("o");
    auto& a = o.AddComponent<Part<1>>();
    auto& b = o.AddComponent<Part<2>>();
    auto& c = o.AddComponent<Part<3>>();
    auto& d = o.AddComponent<Part<4>>();
    auto& e = o.AddComponent<Part<5>>();
    // Repeats the lookups so that later rounds run after all the other types were asked for. The
    // type that was never added must stay null each time.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o.GetComponent<Part<1>>(), &a);
        EXPECT_EQ(o.GetComponent<Part<2>>(), &b);
        EXPECT_EQ(o.GetComponent<Part<3>>(), &c);
        EXPECT_EQ(o.GetComponent<Part<4>>(), &d);
        EXPECT_EQ(o.GetComponent<Part<5>>(), &e);
        EXPECT_EQ(o.GetComponent<Part<6>>(), nullptr);
    }
}

}  // namespace
