/*
 * Pins down when destroyed objects and components really go away. Destroy only queues; the removal
 * happens during the next Step, and until then pointers and lookups keep working. Recorder
 * components write their callbacks into a journal, which shows order and repetition, while Ref
 * handles turn false once their target is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"
#include "tests/core/Recorder.hpp"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;
using Journal = std::vector<std::string>;

// Keeps only the OnDisable and OnDestroy lines, in their original order, so the tests need not
// list the waking and update callbacks around them.
Journal Teardown(const Journal& journal) {
    Journal kept;
    for (const auto& line : journal)
        if (line.ends_with("OnDisable") || line.ends_with("OnDestroy")) kept.push_back(line);
    return kept;
}

TEST(Destruction, ObjectStaysReadableUntilTheEndOfTheFrame) {
    Journal journal;
    World world(World::Role::Server, {.logEcho = false});
    auto& o = world.CreateObject("box");
    o.AddComponent<engine::test::Recorder>(journal, "c");
    Ref<GameObject> ref(o);
    world.Destroy(&o);
    world.Destroy(&o);  // twice is harmless
    EXPECT_EQ(ref.Get(), &o);
    EXPECT_TRUE(o.IsDestroying());
    EXPECT_EQ(o.Name(), "box");
    world.Step(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // Exactly one, although Destroy was called twice for the same object.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.OnDestroy"), 1);
}

TEST(Destruction, CascadesQueuedByDestroyHandlersDrainInTheSameFrame) {
    struct Chain : engine::Component {
        GameObject* next = nullptr;
        // Queues another object while the destruction queue is being worked through. Only a and b
        // carry a Chain, so next is set wherever this runs.
        void OnDestroy() override { GetWorld().Destroy(next); }
    };
    World world(World::Role::Server, {.logEcho = false});
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    auto& c = world.CreateObject("c");
    a.AddComponent<Chain>().next = &b;
    b.AddComponent<Chain>().next = &c;
    Ref<GameObject> lastRef(c);
    world.Destroy(&a);
    // A single step must carry the chain from a through b to c; none of the three may be left for
    // a later frame.
    world.Step(0.01);
    EXPECT_FALSE(lastRef);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Destruction, ChildrenGoWithTheirParentAndDisableBeforeAnyDestroy) {
    Journal journal;
    World world(World::Role::Server, {.logEcho = false});
    auto& parent = world.CreateObject("p");
    parent.AddComponent<engine::test::Recorder>(journal, "p");
    auto& child = world.CreateObject("c", &parent);
    child.AddComponent<engine::test::Recorder>(journal, "c");
    Ref<GameObject> childRef(child);
    world.Destroy(&child);  // queued before its parent: destroyed once only
    world.Destroy(&parent);
    world.Step(0.01);
    EXPECT_FALSE(childRef);
    // The child was queued first, so it finishes both of its callbacks before the parent's begin.
    EXPECT_EQ(Teardown(journal),
              (Journal{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST(Destruction, ParentQueuedFirstTakesItsQueuedChildWithoutASecondDestroy) {
    Journal journal;
    World world(World::Role::Server, {.logEcho = false});
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", &parent);
    child.AddComponent<engine::test::Recorder>(journal, "c");
    world.Destroy(&parent);
    world.Destroy(&child);  // already going with its parent
    world.Step(0.01);
    // One pair only: the child goes with its parent, and its own later entry in the queue must not
    // run the callbacks again.
    EXPECT_EQ(Teardown(journal), (Journal{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Destruction, DestroyingOneComponentKeepsTheObject) {
    Journal journal;
    World world(World::Role::Server, {.logEcho = false});
    auto& o = world.CreateObject("o");
    auto& c = o.AddComponent<engine::test::Recorder>(journal, "c");
    Ref<engine::test::Recorder> ref(c);
    world.Destroy(&c);
    EXPECT_EQ(o.GetComponent<engine::test::Recorder>(), &c);  // still there this frame
    world.Step(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<engine::test::Recorder>(), nullptr);
    // The object itself remains, now without the component.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Destruction, WorldTeardownDestroysEverything) {
    // Declared outside the block so that it outlives the world, whose destructor still makes the
    // recorder write into it.
    Journal journal;
    {
        World world(World::Role::Server, {.logEcho = false});
        world.CreateObject("o").AddComponent<engine::test::Recorder>(journal, "c");
    }
    // No step and no Destroy came before, so this line can only stem from the world's own
    // destruction.
    EXPECT_EQ(journal.back(), "c.OnDestroy");
}

}  // namespace
