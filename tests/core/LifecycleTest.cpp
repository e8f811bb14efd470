/*
 * Fixes the order in which components receive their callbacks as they are created, enabled,
 * disabled and destroyed. Recorder components append "name.Callback" lines to a journal, which is
 * compared with the expected sequence. Awake and OnEnable run at once when a component is added to
 * an active object, whereas Start waits for a frame's update. The size of each Step matters,
 * because it decides whether a FixedUpdate falls into that frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "tests/core/Driver.hpp"
#include "tests/core/Recorder.hpp"

namespace {

using engine::World;
using Journal = std::vector<std::string>;

// One scenario for the parameterised test: an action on a fresh world and the whole journal it
// must leave behind.
struct LifecycleCase {
    const char* name;
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
    // Acts on the world inside the first frame's Update; the recorder is named "c".
    std::function<void(World&, Journal&)> act;
    Journal expected;  // after two more frames with a fixed step each
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, CallbacksArriveInOrder) {
    Journal journal;
    World world(World::Role::Client, {.logEcho = false});
    // Equal to the step length used below, so each frame contains one fixed step.
    world.GetClock().SetFixedDeltaTime(0.02);
    // The driver acts during the first frame's Update, so what it creates wakes in the middle of
    // that frame and starts in the second. That is why three steps give two full frames of
    // callbacks.
    world.CreateObject("driver").AddComponent<engine::test::Driver>(
        [&] { GetParam().act(world, journal); });
    world.Step(0.02);
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_EQ(journal, GetParam().expected);
}

// Awake, OnEnable and Start appear once, followed by two rounds of the per-frame callbacks. Start
// comes ahead even of the first FixedUpdate.
const Journal kTwoFrames = {"c.Awake",       "c.OnEnable", "c.Start",
                            "c.FixedUpdate", "c.Update",   "c.LateUpdate",
                            "c.FixedUpdate", "c.Update",   "c.LateUpdate"};

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleTest,
    ::testing::Values(
        LifecycleCase{"CreatedActive",
                      [](World& w, Journal& j) {
                          w.CreateObject("o").AddComponent<engine::test::Recorder>(j, "c");
                      },
                      kTwoFrames},
        LifecycleCase{
            "CreatedInactiveNeverWakes",
            [](World& w, Journal& j) {
                w.CreateObject("o", nullptr, false).AddComponent<engine::test::Recorder>(j, "c");
            },
            {}},
        LifecycleCase{"DisabledComponentWakesButDoesNotStart",
                      [](World& w, Journal& j) {
                          auto& c =
                              w.CreateObject("o").AddComponent<engine::test::Recorder>(j, "c");
                          // The component has already woken and been enabled inside AddComponent,
                          // so this adds an OnDisable, and Start never follows.
                          c.SetEnabled(false);
                      },
                      {"c.Awake", "c.OnEnable", "c.OnDisable"}},
        LifecycleCase{"DestroyedInTheFrameItWasMade",
                      [](World& w, Journal& j) {
                          auto& o = w.CreateObject("o");
                          o.AddComponent<engine::test::Recorder>(j, "c");
                          // Destroyed before its first frame: it is disabled and destroyed without
                          // ever having started.
                          w.Destroy(&o);
                      },
                      {"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}},
        LifecycleCase{"ChildOfInactiveParentWakesWithIt",
                      [](World& w, Journal& j) {
                          auto& parent = w.CreateObject("p", nullptr, false);
                          w.CreateObject("o", &parent).AddComponent<engine::test::Recorder>(j, "c");
                          // A marker in the journal: the waking lines must come after it, which
                          // shows that the child slept until its parent was activated.
                          j.push_back("activate");
                          parent.SetActive(true);
                      },
                      [] {
                          // Builds the expected journal in place, as the marker followed by the
                          // ordinary two frames.
                          Journal j{"activate"};
                          j.insert(j.end(), kTwoFrames.begin(), kTwoFrames.end());
                          return j;
                      }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, EnabledLaterStartsBeforeItsFirstUpdate) {
    Journal journal;
    World world(World::Role::Client, {.logEcho = false});
    auto& c = world.CreateObject("o").AddComponent<engine::test::Recorder>(journal, "c");
    c.SetEnabled(false);
    world.Step(0.01);  // shorter than a fixed step
    // Drops the waking and disabling lines, so that only what follows the re-enabling is compared.
    journal.clear();
    c.SetEnabled(true);
    // The second short step completes a fixed step together with the first, hence the one
    // FixedUpdate in the list.
    world.Step(0.01);
    EXPECT_EQ(journal,
              (Journal{"c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        Journal* journal;
        bool done = false;
        void Update() override {
            // Without this guard a further recorder would be added in every frame.
            if (done) return;
            done = true;
            GetGameObject().AddComponent<engine::test::Recorder>(*journal, "late");
        }
    };
    Journal journal;
    World world(World::Role::Client, {.logEcho = false});
    // The journal pointer has no default, so it must be set before the first step runs Update.
    world.CreateObject("o").AddComponent<Spawner>().journal = &journal;
    // Steps this short stay below a fixed step, so no FixedUpdate lines appear in either list.
    world.Step(0.001);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    world.Step(0.001);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                "late.LateUpdate"}));
}

TEST(Lifecycle, DeactivatingDisablesTheWholeSubtreeAndReactivatingReEnables) {
    Journal journal;
    World world(World::Role::Client, {.logEcho = false});
    auto& parent = world.CreateObject("p");
    parent.AddComponent<engine::test::Recorder>(journal, "p");
    auto& child = world.CreateObject("c", &parent);
    child.AddComponent<engine::test::Recorder>(journal, "c");
    // Created inactive under the parent. It must stay silent when the parent is switched off and
    // on, so no "h" line is expected.
    auto& hidden = world.CreateObject("h", &parent, false);
    hidden.AddComponent<engine::test::Recorder>(journal, "h");
    journal.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}));
}

// Two ways of sitting out are mixed, a disabled component and a deactivated object. Both must
// return to their creation order and not to the end of the update list.
TEST(Lifecycle, ComponentsBackFromADisabledSpellUpdateInTheirFirstPlace) {
    Journal journal;
    World world(World::Role::Client, {.logEcho = false});
    auto& a = world.CreateObject("a").AddComponent<engine::test::Recorder>(journal, "a");
    auto& bObject = world.CreateObject("b");
    bObject.AddComponent<engine::test::Recorder>(journal, "b");
    world.CreateObject("c").AddComponent<engine::test::Recorder>(journal, "c");
    world.Step(0.001);
    a.SetEnabled(false);
    bObject.SetActive(false);
    world.Step(0.001);  // both sit out a frame
    a.SetEnabled(true);
    bObject.SetActive(true);
    journal.clear();
    world.Step(0.001);
    // The dot in ".Update" matters: without it the FixedUpdate and LateUpdate lines would be kept
    // as well.
    std::erase_if(journal, [](const std::string& line) { return !line.ends_with(".Update"); });
    EXPECT_EQ(journal, (Journal{"a.Update", "b.Update", "c.Update"}));
}

TEST(Lifecycle, NamedEventsReachBoundHandlers) {
    struct Listener : engine::Component {
        float weight = 0;
        int calls = 0;
        void Awake() override {
            // Bound in Awake, which runs during AddComponent, so the handler is in place before
            // the first event is sent. The events arrive without a step.
            BindEvent("Hit", [this](const engine::EventArgs& a) {
                weight = a.weight;
                ++calls;
            });
        }
    };
    World world(World::Role::Client, {.logEcho = false});
    auto& o = world.CreateObject("o");
    auto& listener = o.AddComponent<Listener>();
    o.SendEvent("Hit", {.weight = 0.5f});
    // Nothing is bound to this name, so it must pass without effect and leave the count at 1.
    o.SendEvent("Other");
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FLOAT_EQ(listener.weight, 0.5f);
}

TEST(Lifecycle, ObjectThatHidesItselfInAwakeKeepsItsChildrenAsleep) {
    struct HidesOnAwake : engine::Component {
        void Awake() override { GetGameObject().SetActive(false); }
    };
    Journal journal;
    World world(World::Role::Client, {.logEcho = false});
    // Created inactive so that nothing wakes until the child is attached; SetActive then wakes the
    // finished hierarchy.
    auto& parent = world.CreateObject("p", nullptr, false);
    parent.AddComponent<HidesOnAwake>();
    world.CreateObject("c", &parent).AddComponent<engine::test::Recorder>(journal, "c");
    parent.SetActive(true);
    world.Step(0.02);
    EXPECT_FALSE(parent.ActiveSelf());
    // The parent switched itself off while waking, so the child must not have received even an
    // Awake.
    EXPECT_EQ(journal, Journal{});
}

}  // namespace
