// The server's shot: a paid shot opens a short budget of rays, and each ray's report is held to
// the weapon's bounds, its reach and the server's line of sight.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "tests/ranged/Gunfight.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;

struct ShotCase {
    const char* what;
    const char* weapon;
    int shots;                 // paid in one frame
    std::vector<int> reports;  // damage of each report, in one frame
    float health;              // the target's, from 200
    std::function<void(Gunfight&)> before = nullptr;
    double wait = 0;  // between the shots and the reports
};

void Wall(Gunfight& fight) {
    engine::GameObject& wall = fight.Server().CreateObject("Wall");
    wall.SetLayer(engine::Layers::Block);
    wall.GetTransform().SetPosition(engine::Vec3(5, 1, 0));
    wall.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(0.5f, 6, 6));
}

const ShotCase kCases[] = {
    // The phone deals (int)((int)(0.85 × 35) × coefficient): 29 to the body, 58 to the head.
    {"a revolver's body hit", "Revolver", 1, {29}, 171},
    {"a revolver's head hit", "Revolver", 1, {58}, 142},
    // (int)((int)(1.15 × 35) × 2) = 80, and a point of slack.
    {"the most a revolver ray deals", "Revolver", 1, {81}, 119},
    {"more than a revolver ray deals", "Revolver", 1, {82}, 200},
    {"no shot paid", "Revolver", 0, {29}, 200},
    {"one report per ray", "Revolver", 1, {29, 29}, 171},
    {"a report after the budget closed", "Revolver", 1, {29}, 200, nullptr, 1.2},
    {"an empty magazine pays no shot",
     "Revolver",
     1,
     {29},
     200,
     [](Gunfight& f) { f.Weapon().ammo = 0; }},
    // 300 a minute with a burst of two: the third shot of one frame is not paid.
    {"shots faster than the rate of fire", "Revolver", 3, {29, 29, 29}, 142},
    {"a target beyond the ray's reach",
     "Revolver",
     1,
     {29},
     200,
     [](Gunfight& f) { f.Nodes().MoveBody(Gunfight::Target, engine::Vec3(600, 0, 0)); }},
    {"a target behind a wall", "Revolver", 1, {29}, 200, Wall},
    // A pellet carries (int)(180 × 0.1) = 18: (int)(0.85 × 18) = 15 to the body; ten a blast.
    {"a shotgun blast's ten pellets",
     "Double Barrel Shotgun",
     1,
     {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
     50},
    {"the most a pellet deals", "Double Barrel Shotgun", 1, {41}, 159},
    {"more than a pellet deals", "Double Barrel Shotgun", 1, {42}, 200},
};

TEST(ShotBoundsTest, EachRayOfAPaidShotReportsOnceWithinItsBounds) {
    for (const ShotCase& c : kCases) {
        Gunfight fight(2, c.weapon);
        fight.Record(Gunfight::Target).health = 200;
        if (c.before) c.before(fight);
        const int loaded = fight.Weapon().ammo;
        for (int i = 0; i < c.shots; ++i) fight.PayShot();
        fight.Settle(0.05 + c.wait);
        for (int dmg : c.reports)
            fight.Send<MCC>("CmdIntermediary", dmg, fight.Id(Gunfight::Target),
                            std::string("Player0 kill"));
        fight.Settle();
        EXPECT_FLOAT_EQ(fight.Record(Gunfight::Target).health, c.health) << c.what;
        EXPECT_FLOAT_EQ(fight.Record(Gunfight::Shooter).health, 100) << c.what;
        if (loaded > 0) EXPECT_LE(fight.Weapon().ammo, loaded - std::min(c.shots, 1)) << c.what;
    }
}

TEST(ShotBoundsTest, ATargetThatSteppedBehindCoverCountsForAMoment) {
    struct Case {
        const char* what;
        bool seen;    // the target stood in the open, right of the wall, for a second
        double wait;  // after it stepped behind the wall, before the shot
        float health;
    };
    const Case cases[] = {
        {"stepped behind cover a few frames before the shot", true, 0, 71},
        {"stepped behind cover longer ago than the latency", true, 0.4, 100},
        {"never in the open", false, 0, 100},
    };
    for (const Case& c : cases) {
        Gunfight fight(2, "Revolver");
        Wall(fight);
        if (c.seen) fight.Nodes().MoveBody(Gunfight::Target, engine::Vec3(10, 0, 8));
        fight.Settle(1);
        fight.Nodes().MoveBody(Gunfight::Target, engine::Vec3(10, 0, 0));
        fight.Settle(c.wait);
        fight.PayShot();
        fight.Settle(0.05);
        fight.Send<MCC>("CmdIntermediary", 29, fight.Id(Gunfight::Target),
                        std::string("Player0 kill"));
        fight.Settle();
        EXPECT_FLOAT_EQ(fight.Record(Gunfight::Target).health, c.health) << c.what;
    }
}

}  // namespace
}  // namespace game::test
