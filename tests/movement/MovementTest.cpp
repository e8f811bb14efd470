/*
 * Runs a character through walking, jumping, crouching, falling, climbing and the rescue from
 * below the map, and checks speeds, heights, animator states and log lines. Tests set the stick or
 * tap buttons, advance the world at 60 frames a second, and read the result from `mobile`,
 * `animator`, `controller` and the world's log. The three fixtures differ in what stands ready: a
 * floor with a settled character, a floor alone, or a sloping terrain tile. Expected numbers
 * follow from gravity 15 and a jump speed of 6.6, so a change to either moves many of them.
 */
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/player/ClimbingTriggerScript.hpp"
#include "game/player/JumpMaker.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/terrain/MapTileSet.hpp"
#include "tests/movement/CharacterFixture.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class MovementTest : public CharacterFixture {
protected:
    // The 0.2 seconds settle the character on the floor, so that a test starts grounded.
    void SetUp() override {
        AddFloor();
        MakeCharacter({0, RestHeight(), 0});
        Run(0.2);
    }

    // A finger down on a control for one frame, then lifted.
    void Tap(engine::Component& control, int finger = 3) {
        // The spot is read from the control's rectangle at each tap, so tests do not depend on the
        // screen layout. The frame between press and release lets the control see both.
        const Vec2 at =
            control.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
        input.TouchDown(finger, at);
        Frame();
        input.TouchUp(finger, at);
        Frame();
    }
};

TEST_F(MovementTest, SpeedsPerStateAndTheBodyFacesTheRunOrTheAimPoint) {
    struct Case {
        const char* name;
        Vec2 stick;
        bool crouched;
        bool aiming;
        float speed;        // the target speed
        float groundSpeed;  // how fast the body then moves (the stick's length scales it)
    };
    // `speed` ignores how far the stick is pushed, while `groundSpeed` includes it: a push of 0.3
    // gives 2.4 * 0.3 = 0.72. Crouching halves the forward speeds, 4 to 2 and 3 to 1.5.
    const Case cases[] = {
        {"run forward", {0, 1}, false, false, 4, 4},
        {"a little forward walks", {0, 0.3f}, false, false, 2.4f, 0.72f},
        {"sideways", {1, 0}, false, false, 2.4f, 2.4f},
        {"backwards", {0, -1}, false, false, 2.4f, 2.4f},
        {"crouched forward", {0, 1}, true, false, 2, 2},
        {"crouched sideways", {-1, 0}, true, false, 2, 2},
        {"aiming forward", {0, 1}, false, true, 3, 3},
        {"aiming sideways", {1, 0}, false, true, 1.8f, 1.8f},
        {"aiming crouched", {0, 1}, true, true, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buttons toggle, so they are tapped only when the state has to change.
        if (c.crouched != mobile->isCrouching) Tap(*controls.crouchButton);
        if (c.aiming != addition->aim) Tap(*controls.aimButton);
        ASSERT_EQ(mobile->isCrouching, c.crouched);
        ASSERT_EQ(addition->aim, c.aiming);
        stick->Set(c.stick);
        // Speed eases towards its target, so it is read only after it has had time to level out.
        Run(2.5);
        EXPECT_NEAR(mobile->currentSpeed, c.speed, 0.02f);
        EXPECT_NEAR(GroundSpeed(), c.groundSpeed, 0.05f);
        // Forward pushes of 0.3 and 1 lie on either side of the limit. Crouching forward still
        // counts as running here, though its speed is 2; aiming never does.
        const bool running = c.stick.y > 0.34f && !c.aiming;
        // Running forward turns the aim addition off; any other motion keeps it on.
        EXPECT_EQ(addition->Enabled(), !running);
        EXPECT_EQ(animator->GetBool("Run"), running);
        // Both the run and the aim point lie ahead of the camera, which looks along +z.
        EXPECT_NEAR(body->GetTransform().Forward().z, 1, 0.01f);
        EXPECT_NEAR(Feet().y, RestHeight(), 0.02f);
        // Coming to rest keeps one case's motion out of the next and ends a run before the next
        // button tap.
        stick->Set({0, 0});
        Run(1.5);
    }
}

TEST_F(MovementTest, RunningTurnsTheBodyToTheCameraYawAndStoppingEasesOut) {
    mobile->yaw = 90;  // the camera looks along +x
    stick->Set({0, 1});
    Run(2);
    EXPECT_NEAR(body->GetTransform().Forward().x, 1, 0.01f);
    EXPECT_NEAR(GroundSpeed(), 4, 0.05f);
    EXPECT_GT(animator->GetFloat("y"), 1.4f);

    stick->Set({0, 0});
    Frame();
    Frame();
    // Two frames after release the vector has left 4 but is still above 2.5; an instant stop would
    // give 0.
    const float justAfter = glm::length(mobile->movingVector);
    EXPECT_GT(justAfter, 2.5f);  // eases, does not stop at once
    EXPECT_LT(justAfter, 4.0f);
    Run(1);
    EXPECT_LT(glm::length(mobile->movingVector), 0.01f);
    EXPECT_LT(animator->GetFloat("y"), 0.01f);
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(MovementTest, AJumpRisesAboutOneAndAHalfUnitsAndLandsWithoutAFallReport) {
    // Collected every frame because the jump states are passed through; by the end only "Idle"
    // could be seen.
    std::set<std::string> states;
    float apex = Feet().y;
    Tap(*controls.jumpButton);
    EXPECT_TRUE(mobile->isJumping);
    // 120 frames are 2 seconds. The flight takes about 2 * 6.6 / 15 = 0.88, which leaves time for
    // the landing state to finish.
    for (int i = 0; i < 120; ++i) {
        Frame();
        apex = std::max(apex, Feet().y);
        states.insert(animator->CurrentStateName());
    }
    // 6.6 up against gravity 15 rises 1.45 units in continuous time; at 60 frames a second,
    // with the lift-off frame's own gravity step, the body rises 1.29.
    EXPECT_GT(apex - RestHeight(), 1.25f);
    EXPECT_LT(apex - RestHeight(), 1.5f);
    EXPECT_TRUE(mobile->Grounded);
    EXPECT_NEAR(Feet().y, RestHeight(), 0.02f);
    EXPECT_FALSE(LastFall());  // not even a second of falling: no fall report
    EXPECT_TRUE(states.count("JumpStart") && states.count("InAir") && states.count("JumLand"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(MovementTest, CrouchingChangesTheCapsuleAndJumpOnlyStandsUp) {
    Tap(*controls.crouchButton);
    EXPECT_TRUE(mobile->isCrouching);
    // Half of 1.18 below a centre at 0.6 puts the capsule's bottom 0.01 above the body's origin,
    // so crouching lowers the top and not the feet.
    EXPECT_FLOAT_EQ(controller->Height(), 1.18f);
    EXPECT_EQ(controller->Center(), Vec3(0, 0.6f, 0));
    Run(0.5);
    EXPECT_TRUE(animator->IsInState("Crouch"));

    // While crouched, the jump press is used up by standing, so the body must still be at rest
    // height afterwards.
    Tap(*controls.jumpButton);
    Run(0.5);
    EXPECT_FALSE(mobile->isCrouching);
    EXPECT_FLOAT_EQ(controller->Height(), 1.78f);
    EXPECT_EQ(controller->Center(), MobileCharacterController::StandingCenter());
    EXPECT_NEAR(Feet().y, RestHeight(), 0.02f);  // no jump

    // In the air the crouch button does nothing.
    body->GetTransform().SetPosition({0, 20, 0});
    // A fall of 0.3 seconds covers only about 0.7 units, so the body is still high up when the
    // button is tapped.
    Run(0.3);
    Tap(*controls.crouchButton);
    EXPECT_FALSE(mobile->isCrouching);
}

class FallTest : public CharacterFixture {
protected:
    // No character is made here, because each test needs its own starting height.
    void SetUp() override { AddFloor(); }
};

TEST(FallDamage, GrowsWithThePowerOneSevenPastFiveUnits) {
    // The damage is (height - 5)^1.7 with the fraction cut off: 10 gives 5^1.7 = 15.4, so 15, and
    // 25 gives 162.8, so 162 and not 163. Up to 5 units there is none, and 5.5 still rounds down
    // to 0.
    const std::pair<float, int> cases[] = {{0, 0},   {5, 0},   {5.5f, 0}, {6, 1},
                                           {10, 15}, {15, 50}, {25, 162}};
    for (auto [height, damage] : cases)
        EXPECT_EQ(MobileCharacterController::FallDamage(height), damage) << height;
}

TEST_F(FallTest, DropsFromRestReportOnlyAfterASecondOfFalling) {
    struct Case {
        float height;
        bool reported;
    };
    // From rest, 10 units take under a second past the fall timeout: no report at all.
    const Case cases[] = {{.height = 15, .reported = true},
                          {.height = 12, .reported = true},
                          {.height = 10, .reported = false},
                          {.height = 4, .reported = false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Without this, the report from 12 units could pass for one in the next case, which
        // expects none.
        world.GetLog().Clear();
        // The first pass has no character to remove yet.
        if (body) RemoveCharacter();
        MakeCharacter({0, RestHeight() + c.height, 0});
        Run(2.5);
        EXPECT_TRUE(mobile->Grounded);
        EXPECT_NEAR(Feet().y, RestHeight(), 0.02f);
        const auto fall = LastFall();
        ASSERT_EQ(fall.has_value(), c.reported);
        if (!fall) continue;
        // The ground test finds the floor up to 0.14 units before the feet touch it.
        EXPECT_NEAR(fall->height, c.height, 0.15f);
        // Compared with the damage for the reported height, because a small shortfall matters:
        // 14.86 units give 48, where 15 would give 50.
        EXPECT_EQ(fall->damage, MobileCharacterController::FallDamage(fall->height));
        EXPECT_GT(fall->damage, 0);
    }
}

TEST_F(FallTest, TenUnitsFallenForOverASecondDealFifteen) {
    // A running jump off a ledge whose apex is 10 units above the ground below.
    MakeBox(world, "Ledge", {0, 8.55f - 5, -4}, {4, 10, 10});
    MakeCharacter({0, RestHeight() + 8.55f, 0});
    Run(0.3);
    // The stick stays pushed through the jump, so the body is carried past the ledge's front edge
    // at z = 1 and lands on the floor below.
    stick->Set({0, 1});
    Run(0.2);
    // `Tap` belongs to the other fixture, so the press is written out here.
    const engine::Rect jump =
        controls.jumpButton->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    input.TouchDown(3, jump.Center());
    Frame();
    input.TouchUp(3, jump.Center());
    Run(3);
    EXPECT_TRUE(mobile->Grounded);
    EXPECT_LT(Feet().y, RestHeight() + 0.05f);
    const auto fall = LastFall();
    ASSERT_TRUE(fall);
    // The ledge top at 8.55 plus a rise of up to 1.45 makes 10. The rise also adds time in the
    // air, which is why this height is reported here but not when dropped from rest.
    EXPECT_NEAR(fall->height, 10, 0.2f);
    EXPECT_EQ(fall->damage, MobileCharacterController::FallDamage(fall->height));
    EXPECT_GE(fall->damage, 13);
}

TEST_F(MovementTest, LaddersClimbSlideAndEndWhenTheLadderGoes) {
    engine::GameObject& ladder =
        MakeBox(world, "Ladder", {0, 3, 1}, {1.2f, 6, 0.8f}, engine::Layers::Default, true);
    ladder.AddComponent<ClimbingTriggerScript>();
    stick->Set({0, 1});
    // Stops at the first climbing frame, so that the measurement starts low on the ladder; the
    // limit of 2 seconds keeps a failure from looping forever.
    for (int i = 0; i < 120 && !mobile->isClimbing(); ++i) Frame();
    ASSERT_TRUE(mobile->isClimbing());
    EXPECT_TRUE(world.GetLog().Contains("Player in zone"));
    Run(0.2);
    float from = Feet().y;
    Run(1);
    EXPECT_NEAR(Feet().y - from, 1.5f, 0.05f);  // 0.5 climb speed, normalised, times 1.5
    EXPECT_NEAR(animator->GetFloat("ClimbSpeed"), 0.875f, 1e-4);
    EXPECT_TRUE(animator->IsInState("Climb"));

    // Sideways only (from a released stick): slides down along the ladder's right axis.
    stick->Set({0, 0});
    // The stick has to be seen released for a frame, since the slide is expected from a fresh
    // sideways push and not from a climb that turns sideways.
    Frame();
    stick->Set({1, 0});
    Run(0.2);
    from = Feet().y;
    const float x = Feet().x;
    Run(0.25);
    EXPECT_LT(Feet().y, from - 0.1f);
    EXPECT_GT(Feet().x, x + 0.2f);
    EXPECT_TRUE(mobile->isClimbing());

    stick->Set({0, 0});
    // The ladder vanishes while the character is still in its zone, so climbing has to end without
    // the character walking out. The reference must not be used after this.
    world.Destroy(&ladder);
    Run(0.1);
    EXPECT_FALSE(mobile->isClimbing());
    Run(2);
    EXPECT_NEAR(Feet().y, RestHeight(), 0.02f);
}

TEST_F(MovementTest, LadderZonesIgnoreOtherPlayersCharacters) {
    // Five units from the fixture's own character, so only the other body can touch the zone.
    engine::GameObject& ladder =
        MakeBox(world, "Ladder", {5, 3, 0}, {1.2f, 6, 0.8f}, engine::Layers::Default, true);
    ladder.AddComponent<ClimbingTriggerScript>();
    engine::GameObject& other = world.CreateObject("Other");
    other.SetLayer(engine::Layers::Player);
    other.GetTransform().SetPosition({5, RestHeight(), 0});
    // Gives the other object a body but no owner controls, as for a character played elsewhere.
    CharacterRig::AddBody(other);
    Run(0.2);
    EXPECT_FALSE(other.GetComponent<MobileCharacterController>()->isClimbing());
    EXPECT_FALSE(world.GetLog().Contains("Player in zone"));
}

class RescueTest : public CharacterFixture {
protected:
    void SetUp() override {
        // A sloping map tile from (-50, -50) to (50, 50), 20 units up at its west edge.
        MapTile tile(-50, -50, 100, 17);
        // 17 samples over 100 units lie 6.25 apart, so the ground climbs from 20 at x = -50 to 36
        // at x = 50. At x = 12.5, which is sample 10, it is 30.
        for (int row = 0; row < 17; ++row)
            for (int column = 0; column < 17; ++column) tile.SetHeight(column, row, 20 + column);
        engine::GameObject& ground = world.CreateObject("Tile");
        ground.SetLayer(engine::Layers::Terrain);
        // The samples start at the tile's corner, so the object stands at the origin and not at
        // the centre.
        ground.GetTransform().SetPosition({tile.OriginX(), 0, tile.OriginZ()});
        ground.AddComponent<engine::HeightFieldCollider>().SetHeights(
            tile.Samples(), tile.Samples(), tile.Heights(), {tile.Size(), tile.Size()});
        // Taken from the tile itself, so the tests compare the collider with the map data. The
        // point must lie on the tile, as the result is used unchecked.
        groundHeight = *tile.HeightAt(12.5f, 4);
    }
    float groundHeight = 0;
};

TEST_F(RescueTest, BelowMinusFiftyTheCharacterIsPutTenUnitsAboveTheTerrain) {
    MakeCharacter({12.5f, -60, 4});
    Frame();
    Frame();
    EXPECT_TRUE(world.GetLog().Contains("tryToUp"));
    // The first five characters of "30.000000" are "30.00", two decimals like the other
    // coordinates. This holds only for heights with two digits before the point.
    EXPECT_TRUE(world.GetLog().Contains("The point of intersection with the terrain (12.50, " +
                                        std::to_string(groundHeight).substr(0, 5) + ", 4.00)"))
        << groundHeight;
    EXPECT_NEAR(Feet().x, 12.5f, 1e-3);
    EXPECT_NEAR(Feet().z, 4, 1e-3);
    // The tolerance leaves room for the fall that begins once the body has been lifted.
    EXPECT_NEAR(Feet().y, groundHeight + 10, 0.5f);
    Run(3);
    EXPECT_TRUE(mobile->Grounded);
    EXPECT_NEAR(Feet().y, groundHeight, 0.1f);
}

TEST_F(RescueTest, WithoutTerrainBelowTheCharacterStaysAndTriesAgain) {
    // x = 500 is far off the tile, which ends at 50, so no ground is found.
    MakeCharacter({500, -60, 0});
    Run(0.5);
    // Half a second is about 30 frames, so more than 20 entries mean that the attempt is repeated
    // nearly every frame and not given up.
    EXPECT_GT(world.GetLog().Count("tryToUp"), 20u);
    EXPECT_FALSE(world.GetLog().Contains("The point of intersection"));
    EXPECT_LT(Feet().y, -60);
}

// The server lets a fallen body jump up no higher than the character's rescue ceiling: it must
// stay above every rescue on the map, and not much above.
TEST(RescueCeiling, LiesJustAboveTheHighestGroundOfTheMapPlusTheLift) {
    const std::filesystem::path data = std::filesystem::path(FH_SOURCE_DIR) / "data";
    std::ifstream in(data / "templates/player/Character.json");
    const nlohmann::json character = nlohmann::json::parse(in);
    // Stays at -1 when the component or its value is absent, which then fails the lower bound
    // below.
    float ceiling = -1;
    for (const auto& component : character["templates"][0]["components"])
        if (component["type"] == "MyTransformSync")
            ceiling = component.value("rescueCeiling", -1.0f);
    const MapTileSet map = MapTileSet::Load(data / "map");
    float highest = -1000;
    for (int iz = 0; iz < MapBounds::TilesZ; ++iz)
        for (int ix = 0; ix < MapBounds::TilesX; ++ix)
            for (float height : map.Tile(ix, iz).Heights()) highest = std::max(highest, height);
    // The 10 is the rescue's lift above the ground, and the margin over it must be 1 to 5 units:
    // highest ground at 100 would need a ceiling between 111 and 115.
    EXPECT_GE(ceiling, highest + 10 + 1);
    EXPECT_LE(ceiling, highest + 10 + 5);
}

}  // namespace
}  // namespace game::test
