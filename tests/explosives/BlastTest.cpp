// The server's blast on the shipped grenade and satchel templates, in real physics: what hides
// a target, what each kind of target takes, and the stuck target's own share.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/player/Explosion_2.hpp"
#include "tests/explosives/BlastSite.hpp"

namespace game::test {
namespace {

using engine::Vec3;

constexpr const char* Grenade = "GrenadeFlight";
constexpr const char* Satchel = "SatchelCharge";
constexpr float Plenty = 1000;  // no target goes in one blast

// Describes one target to spawn. The optional fields are written into its components only when
// set, so level belongs to keys with a BlockInfo and door to keys with a DoorInfo.
struct Thing {
    std::string key;
    Vec3 at;
    float yaw = 0;
    std::optional<int> level;  // a block's level when not as authored
    std::optional<MaterialType> door;
    bool secondCollider = false;  // one more collider on the same object
};

// One foundation cell at the origin and the wooden wall on its north edge (z 1.4 .. 1.6,
// y 1 .. 4).
const Thing F0{"Block_Foundation", {0, 0.5f, 0}};
const Thing Wall{"Block_Wall", {0, 2.5f, 1.5f}};
Thing WallWithTwoColliders() {
    Thing wall = Wall;
    wall.secondCollider = true;
    return wall;
}
Thing Level(Vec3 at, int level) {
    return {"Block_Foundation", at, 0, level};
}
Thing Door(Vec3 at, MaterialType material) {
    return {"Deploy_WoodenDoor", at, 0, std::nullopt, material};
}

// One row of the table. The lost list runs parallel to things and needs an entry for each, because
// the test reads both with the same index. Without a victim, B stays at its parking place and is
// expected to lose nothing.
struct BlastCase {
    const char* name;
    const char* charge;
    Vec3 at;
    std::vector<Thing> things;
    std::vector<float> lost;  // health each thing loses
    std::optional<Vec3> victim = std::nullopt;
    float victimLost = 0;
    // An index into things; -1 leaves the charge free.
    int stuck = -1;  // the thing the charge sticks to
    bool onlyPlayer = false;
    bool ridge = false;  // ground 3 high for |x| < 1
};

// Expected losses follow charge and target. A grenade takes 60 from a player in the open and 50
// from a block as spawned; a satchel takes 150 from a block, and the thing it sticks to pays
// another 150, hence 300 for the stuck wall. With onlyPlayer the blast's 150 falls away and the
// stuck share stays, so the foundation loses 0 and the wall 150.
const BlastCase Cases[] = {
    {"OpenGround", Grenade, {-3, 0.2f, 0}, {}, {}, Vec3(2, 0, 0), 60},
    {"ARidgeHidesAllSixPoints", Grenade, {-3, 0.2f, 0}, {}, {}, Vec3(2, 0, 0), 0, -1, false, true},
    {"NoWall", Grenade, {0, 1.3f, 0.5f}, {F0}, {50}, Vec3(0, 0, 2.6f), 60},
    {"AWallHidesAllSixPoints", Grenade, {0, 1.3f, 0.5f}, {F0, Wall}, {50, 50}, Vec3(0, 0, 2.6f), 0},
    {"TwoCollidersOfOneObjectTakeOnce",
     Grenade,
     {0, 1.3f, 0.5f},
     {F0, WallWithTwoColliders()},
     {50, 50}},
    {"AChargeOnAWoodenWallHitsItTwice",
     Satchel,
     {0, 2, 1.39f},
     {F0, Wall},
     {150, 300},
     std::nullopt,
     0,
     1},
    {"AChargeStuckToNothingOnlyBlasts", Satchel, {0, 2, 1.39f}, {F0, Wall}, {150, 150}},
    {"OnlyForPlayersSparesBlocksNotTheStuckTarget",
     Satchel,
     {0, 2, 1.39f},
     {F0, Wall},
     {0, 150},
     Vec3(1, 1, 0),
     80,
     1,
     true},
    {"LootAndGravesAreUntouched",
     Grenade,
     {0, 0.3f, 0},
     {{"LootBag", {2, 0, 0}}, {"Grave", {-2, 0, 0}}},
     {0, 0}},
    {"DeployablesByKind",
     Grenade,
     {0, 0.3f, 0},
     {Door({2, 0, 0}, MaterialType::None),
      Door({-2, 0, 0}, MaterialType::Wood),
      Door({0, 0, 2}, MaterialType::Metal),
      {"Deploy_Cabinet", {0, 0, -2}},
      {"Deploy_WoodenBox", {2, 0, 2}}},
     {0, 40, 10, 40, 50}},
    {"BlocksByLevel",
     Grenade,
     {0, 0.3f, 0},
     {Level({3, 0.5f, 0}, 0), Level({-3, 0.5f, 0}, 2), Level({0, 0.5f, 3}, 3),
      Level({0, 0.5f, -3}, 4)},
     {0, 20, 5, 0}},
};

class Blast : public ::testing::TestWithParam<BlastCase> {};

// Each case builds a fresh site, places the targets, arms one charge, and looks just before and
// just after the fuse ends. Losses are compared per target and per player.
TEST_P(Blast, DamagesWhatItReachesByItsItem) {
    const BlastCase& c = GetParam();
    BlastSite site;
    // The charge at x = -3 and the victim at x = 2 stand on opposite sides of this ridge, so only
    // the ground can hide the victim.
    if (c.ridge)
        engine::MyTransformSync::SetGroundHeight(site.Server(), [](float x, float) {
            return std::optional<float>(std::abs(x) < 1 ? 3.0f : 0.0f);
        });
    // Refs rather than plain pointers, so that a target destroyed by the blast shows up as null in
    // the checks below.
    std::vector<engine::Ref<engine::GameObject>> things;
    for (const Thing& t : c.things) {
        engine::GameObject& object = site.Spawn(t.key, t.at, t.yaw);
        if (t.level) object.GetComponent<BlockInfo>()->buildingLevel = *t.level;
        if (t.door) object.GetComponent<DoorInfo>()->currentMaterial = *t.door;
        // The extra box is a child of the target on the block layer. Damage counted per collider
        // would take 100 from the wall instead of the expected 50.
        if (t.secondCollider) {
            engine::GameObject& extra = site.Server().CreateObject("Extra", &object);
            extra.SetLayer(engine::Layers::Block);
            extra.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 2, 0.2f));
        }
        site.SetHealth(object, Plenty);
        things.push_back(&object);
    }
    if (c.victim) site.Cluster().Nodes().MoveBody(BlastSite::B, *c.victim);
    site.Record(BlastSite::B).health = 100;
    site.Record(BlastSite::A).health = 100;
    site.Cluster().Run(0.2);

    Explosion& explosion = site.Charge(c.charge, c.at);
    // Held apart from the explosion reference, which must not be used once the blast has removed
    // the object.
    const engine::Ref<engine::GameObject> charge = &explosion.GetGameObject();
    // Target and player-only flag are set before any time runs, so they are in place for the whole
    // fuse.
    if (c.stuck >= 0) explosion.targetAttachedObject = things[c.stuck];
    explosion.ApplyDamageOnlyForPlayer = c.onlyPlayer;
    // At 4.5 s the charge must still exist and B be unhurt; one more second passes the five-second
    // fuse.
    site.Cluster().Run(4.5);
    ASSERT_TRUE(charge.Get()) << "the fuse runs five seconds";
    EXPECT_FLOAT_EQ(site.Record(BlastSite::B).health, 100);
    site.Cluster().Run(1);

    EXPECT_FALSE(charge.Get());
    for (std::size_t i = 0; i < things.size(); ++i) {
        ASSERT_TRUE(things[i].Get()) << c.things[i].key;
        const std::optional<float> health = BlastSite::Health(*things[i]);
        // Bags and graves have no health and count as a loss of 0, so for them the check above
        // that they still exist is the one that matters.
        EXPECT_EQ(health ? Plenty - *health : 0, c.lost[i]) << c.things[i].key << " " << i;
    }
    EXPECT_FLOAT_EQ(100 - site.Record(BlastSite::B).health, c.victimLost);
    EXPECT_FLOAT_EQ(site.Record(BlastSite::A).health, 100);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Explosives, Blast, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test

namespace game::test {

// The probing blast's rays spread over the whole sphere and only log what they meet.
TEST(ProbingBlast, SpreadsItsRaysAndLogsWhatTheyMeet) {
    const std::vector<engine::Vec3> directions = Explosion_2::GenerateRaycastDirections(80);
    ASSERT_EQ(directions.size(), 80u);
    engine::Vec3 sum(0);
    for (const engine::Vec3& d : directions) {
        EXPECT_NEAR(glm::length(d), 1, 1e-5f);
        sum += d;
    }
    EXPECT_EQ(directions[0], engine::Vec3(0, 0, 1));
    // Directions spread evenly nearly cancel out; for 80 unit rays the summed vector must stay
    // shorter than 4.
    EXPECT_LT(glm::length(sum) / 80, 0.05f);  // no side favoured

    BlastSite site;
    engine::GameObject& wall = site.Spawn("Block_Foundation", {0, 0.5f, 0});
    auto& probe = site.Server().CreateObject("Probe").AddComponent<Explosion_2>();
    site.Cluster().Run(0.1);
    // Starts one unit above the foundation's top, and the log is read straight after the call with
    // no time run in between.
    probe.Explode(engine::Vec3(0, 2, 0));
    const engine::Log& log = site.Server().GetLog();
    EXPECT_TRUE(log.Contains("Hit " + wall.Name() + " at distance "));
    EXPECT_TRUE(log.Contains("Взрыв завершён!"));
    // SetHealth was not used here, so 250 is the health the foundation was spawned with, and the
    // probe must not lower it.
    EXPECT_FLOAT_EQ(*BlastSite::Health(wall), 250);
}

}  // namespace game::test
