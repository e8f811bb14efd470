/*
 * Runs an Animator on a small controller written as JSON and checks which states it enters, which
 * events fire and what data they carry. The fixture adds the controller to the presentation's
 * library, puts an EventLog and an Animator on one body and steps the world by zero time to start
 * them. Tests then set parameters and step; a transition is taken at the end of a frame, so its
 * new state begins to play in the next one. Two further tests cover loading: broken JSON has to be
 * refused with a fitting message, and the shipped controllers have to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"

namespace engine::test {
namespace {

// Times in the states are seconds from the state's start, while exitTime counts in state lengths:
// Swing leaves at 1, which is after 0.6 s. The "int" values tell the two Step events apart in the
// log. Base names no weight and Upper has 0.25, so an event's weight shows which layer fired it.
const char* kCharacter = R"({
  "name": "Character",
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Aiming", "type": "bool"},
                 {"name": "Hit", "type": "trigger"}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0, "function": "Breathe"}]},
       {"name": "Run", "length": 0.5, "loop": true,
        "events": [{"time": 0.1, "function": "Step", "int": 1},
                   {"time": 0.35, "function": "Step", "int": 2}]},
       {"name": "Swing", "length": 0.6,
        "events": [{"time": 0.3, "function": "Strike", "float": 25, "string": "axe"}],
        "tracks": [{"path": "Arm", "property": "rotation",
                    "keys": [[0, 0, 0, 0], [0.6, 90, 0, 0]]}]}],
     "transitions": [
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
       {"from": "Any", "to": "Swing", "conditions": [{"parameter": "Hit", "mode": "if"}]},
       {"from": "Swing", "to": "Idle", "exitTime": 1}]},
    {"name": "Upper", "weight": 0.25, "defaultState": "Rest",
     "states": [{"name": "Rest", "length": 1, "loop": true},
                {"name": "Aim", "length": 2, "loop": true, "events": [{"time": 0.5, "function": "Sway"}]}],
     "transitions": [{"from": "Rest", "to": "Aim", "conditions": [{"parameter": "Aiming", "mode": "if"}]},
                     {"from": "Aim", "to": "Rest", "conditions": [{"parameter": "Aiming", "mode": "ifNot"}]}]}]
})";

// Receives the animation events by name, as the character controller would.
class EventLog : public Component {
public:
    // The two lists grow together: args[i] holds the data of calls[i]. A test that reads args by
    // index after clearing has to clear both.
    std::vector<std::string> calls;
    std::vector<EventArgs> args;

protected:
    void Awake() override {
        for (const char* name : {"Breathe", "Step", "Strike", "Sway"})
            BindEvent(name, [this, name](const EventArgs& a) {
                // A number that is not zero is appended to the name: Step with 1 becomes "Step1",
                // while Strike, which has no int, stays "Strike".
                calls.push_back(name + (a.intValue ? std::to_string(a.intValue) : ""));
                args.push_back(a);
            });
    }
};

struct AnimatorFixture {
    // Must stay the first member: the presentation and both objects are initialised from it, in
    // order of declaration.
    World world{World::Role::Client, {.name = "client", .logEcho = false, .logCapture = true}};
    Presentation& presentation = Presentation::Of(world);
    GameObject& body = world.CreateObject("Body");
    // Name and parent matter: Swing's track addresses this object by the path "Arm", relative to
    // the body that holds the animator.
    GameObject& arm = world.CreateObject("Arm", &body);
    EventLog* log = nullptr;
    Animator* animator = nullptr;

    AnimatorFixture() {
        // The library has to hold the controller before Find looks it up by name below.
        presentation.Animators().Add(
            AnimatorController::FromJson(nlohmann::json::parse(kCharacter)));
        log = &body.AddComponent<EventLog>();
        animator = &body.AddComponent<Animator>();
        animator->SetController(presentation.Animators().Find("Character"));
        world.Step(0);  // wakes and starts
    }
};

TEST(AnimatorTimeline, EventsFireOncePerPassAtTheirTimes) {
    AnimatorFixture f;
    f.world.Step(0.01);
    EXPECT_EQ(f.log->calls, std::vector<std::string>{"Breathe"});  // time 0 on entry
    f.animator->SetFloat("Speed", 1);
    f.world.Step(0.01);  // the transition is taken at the end of this frame
    EXPECT_EQ(f.animator->CurrentStateName(), "Run");
    f.log->calls.clear();

    // 1.3 s of running in frames of 0.05 s: passes start at 0, 0.5, 1.0.
    for (int i = 0; i < 26; ++i) f.world.Step(0.05);
    // Step1 is due at 0.1, 0.6 and 1.1 s and Step2 at 0.35 and 0.85 s. The next Step2, at 1.35 s,
    // lies beyond the 1.3 s run, so there are five calls.
    EXPECT_EQ(f.log->calls,
              (std::vector<std::string>{"Step1", "Step2", "Step1", "Step2", "Step1"}));

    // One long frame that covers several passes still fires each pass's events in order.
    f.log->calls.clear();
    // Continues from 1.3 s to 2.3 s on the same timeline, which passes 1.35, 1.6, 1.85 and 2.1 s.
    // The next event at 2.35 s is not reached.
    f.animator->Advance(1.0);
    EXPECT_EQ(f.log->calls, (std::vector<std::string>{"Step2", "Step1", "Step2", "Step1"}));
}

TEST(AnimatorTimeline, TriggersInterruptAndNonLoopingStatesFireOnceThenExit) {
    AnimatorFixture f;
    f.animator->SetFloat("Speed", 1);
    f.world.Step(0.01);
    f.animator->SetTrigger("Hit");
    f.world.Step(0.01);
    EXPECT_EQ(f.animator->CurrentStateName(), "Swing");
    f.log->calls.clear();
    f.log->args.clear();
    // Swing is now at 0.2 s, short of the Strike at 0.3 s.
    f.world.Step(0.2);
    EXPECT_TRUE(f.log->calls.empty());
    f.world.Step(0.2);  // passes 0.3
    ASSERT_EQ(f.log->calls, std::vector<std::string>{"Strike"});
    EXPECT_EQ(f.log->args[0].floatValue, 25);
    EXPECT_EQ(f.log->args[0].stringValue, "axe");
    EXPECT_EQ(f.log->args[0].weight, 1);
    // The keyed arm moves with the state's time (0.4 of 0.6 s: 60 degrees).
    float angle = glm::degrees(glm::angle(f.arm.GetTransform().LocalRotation()));
    EXPECT_NEAR(angle, 60, 0.5);
    // The trigger was used up: the swing does not restart, and it ends at its exit time.
    f.world.Step(0.25);
    // The swing has had 0.65 s, more than its 0.6 s. Speed is still 1, so this has to be checked
    // before another step, which could take Idle on to Run.
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");
    EXPECT_EQ(std::count(f.log->calls.begin(), f.log->calls.end(), "Strike"), 1);
}

TEST(AnimatorTimeline, ParameterChangesMidStateAndLayersCarryTheirWeight) {
    AnimatorFixture f;
    int upper = f.animator->GetLayerIndex("Upper");
    // Layers are numbered in the order of the JSON, so the second one is 1.
    ASSERT_EQ(upper, 1);
    f.world.Step(0.3);
    f.animator->SetBool("Aiming", true);
    f.world.Step(0.01);
    EXPECT_EQ(f.animator->CurrentStateName(upper), "Aim");
    EXPECT_EQ(f.animator->CurrentStateName(0), "Idle");
    f.world.Step(0.6);
    ASSERT_FALSE(f.log->args.empty());
    // Sway is due 0.5 s after Aim was entered, not after the start. The whole test has run 0.91 s
    // here, so Idle is still in its first one-second pass and no second Breathe can come after the
    // Sway.
    EXPECT_EQ(f.log->calls.back(), "Sway");
    EXPECT_FLOAT_EQ(f.log->args.back().weight, 0.25f);
    // Leaving the state ends its timeline: no more sways.
    f.log->calls.clear();
    f.animator->SetBool("Aiming", false);
    f.world.Step(0.01);
    EXPECT_EQ(f.animator->CurrentStateName(upper), "Rest");
    // Two seconds is a full pass of Aim, so a timeline still running would sway. Idle goes on
    // breathing meanwhile, so only Sway is counted instead of expecting an empty log.
    f.world.Step(2);
    EXPECT_EQ(std::count(f.log->calls.begin(), f.log->calls.end(), "Sway"), 0);

    // Unknown parameters are reported once and change nothing.
    f.animator->SetBool("Crouch", true);
    f.animator->SetBool("Crouch", true);
    EXPECT_EQ(f.world.GetLog().Count("no parameter 'Crouch'"), 1u);
    EXPECT_FALSE(f.animator->GetBool("Crouch"));
}

TEST(AnimatorController, RefusesControllersThatDoNotHoldTogether) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Each controller pairs one fault with a fragment of the message it must cause. States without
    // a "length" are not refused for that, so the third and fourth cases get as far as their
    // transitions.
    std::vector<Case> cases{
        {R"({"name": "A", "layers": []})", "at least one layer"},
        {R"({"name": "A", "layers": [{"name": "L", "states": [{"name": "S", "length": 0}]}]})",
         "length must be above 0"},
        {R"({"name": "A", "layers": [{"name": "L", "states": [{"name": "S"}],
             "transitions": [{"from": "S", "to": "T", "exitTime": 1}]}]})",
         "no state 'T'"},
        {R"({"name": "A", "parameters": [{"name": "F", "type": "float"}],
             "layers": [{"name": "L", "states": [{"name": "S"}, {"name": "T"}],
             "transitions": [{"from": "S", "to": "T", "conditions": [{"parameter": "F", "mode": "if"}]}]}]})",
         "does not suit parameter 'F'"},
        {R"({"name": "A", "layers": [{"name": "L", "states": [{"name": "S", "length": 1,
             "events": [{"time": 2, "function": "X"}]}]}]})",
         "outside the state's length"},
    };
    for (const auto& c : cases) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.json));
            // Reached only when nothing was thrown. It records a failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorController, AuthoredControllersLoad) {
    AnimatorLibrary library;
    library.LoadFolder(std::filesystem::path(FH_SOURCE_DIR) / "data/present/animators");
    auto character = library.Find("Character");
    ASSERT_NE(character, nullptr);
    // The result is an index, so 0 counts as found.
    EXPECT_GE(character->FindParameter("Aiming"), 0);
}

}  // namespace
}  // namespace engine::test
