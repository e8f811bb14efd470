/*
 * Fires rays and sphere casts at a row of boxes and at a height field. RaycastAll lists its hits
 * nearest first and Raycast gives the first of them, both filtered by layer mask, trigger setting
 * and length. Queries see moves, parenting and switched-off colliders without a physics step, and
 * a ray that makes no sense finds nothing instead of failing.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/HeightFieldCollider.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace engine {
namespace {

// Along +x from the origin: a solid box, a trigger, a box on the ray-skipped layer and one on
// "Block", each one unit wide, at x = 5, 10, 15 and 20.
class RaycastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        MakeBox("solid", {5, 0, 0}, Vec3(1));
        MakeBox("trigger", {10, 0, 0}, Vec3(1), Layers::Default, true);
        MakeBox("skipped", {15, 0, 0}, Vec3(1), Layers::IgnoreRaycast);
        MakeBox("block", {20, 0, 0}, Vec3(1), Layers::Block);
    }

    // Joined in hit order, so one string comparison checks both which objects were hit and their
    // order; no hits give an empty string.
    std::string Names(const std::vector<RaycastHit>& hits) {
        std::string names;
        for (const auto& hit : hits) names += (names.empty() ? "" : ",") + hit.object->Name();
        return names;
    }
};

TEST_F(RaycastTest, MasksTriggersAndLengthDecideWhatIsHitNearestFirst) {
    const float inf = PhysicsWorld::kUnlimited;
    // The boxes' near faces are at 4.5, 9.5, 14.5 and 19.5. A length of 12 therefore takes in two
    // of them, 4 ends before the first, and 19.4 and 19.6 fall on either side of the face of
    // "block".
    struct Case {
        Layers::Mask mask;
        TriggerQuery triggers;
        float length;
        const char* all;
    } cases[] = {
        {Layers::DefaultRaycast, TriggerQuery::Collide, inf, "solid,trigger,block"},
        {Layers::DefaultRaycast, TriggerQuery::Ignore, inf, "solid,block"},
        {Layers::All, TriggerQuery::Collide, inf, "solid,trigger,skipped,block"},
        {Layers::Bit(Layers::Block), TriggerQuery::Collide, inf, "block"},
        {Layers::DefaultRaycast, TriggerQuery::Collide, 12, "solid,trigger"},
        {Layers::DefaultRaycast, TriggerQuery::Collide, 4, ""},
        {Layers::Bit(Layers::Block), TriggerQuery::Collide, 19.4f, ""},
        {Layers::Bit(Layers::Block), TriggerQuery::Collide, 19.6f, "block"},
        {0, TriggerQuery::Collide, inf, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        const auto all = physics.RaycastAll(Vec3(0), Vec3(1, 0, 0), c.length, c.mask, c.triggers);
        EXPECT_EQ(Names(all), c.all);
        // Must agree with the full list: empty when the list is empty, otherwise the same collider
        // as its front.
        const auto closest = physics.Raycast(Vec3(0), Vec3(1, 0, 0), c.length, c.mask, c.triggers);
        ASSERT_EQ(closest.has_value(), !all.empty());
        if (closest) {
            EXPECT_EQ(closest->collider, all.front().collider);
        }
    }
}

TEST_F(RaycastTest, HitCarriesPointNormalDistanceColliderAndObject) {
    const auto hit = physics.Raycast(Vec3(0, 0.2f, 0), Vec3(2, 0, 0));  // direction not unit
    ASSERT_TRUE(hit);
    // Measured in world units although the direction has length 2; counted in direction lengths it
    // would be 2.25.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
    EXPECT_EQ(hit->object->Name(), "solid");
    EXPECT_EQ(hit->collider, hit->object->GetComponent<BoxCollider>());
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesItAndBadRaysFindNothing) {
    // Starts at the centre of "solid", which is passed over, so the trigger behind it is the first
    // hit.
    const auto hit = physics.Raycast(Vec3(5, 0, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "trigger");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero direction, NaN in either vector and a negative length all give an empty result.
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(0)));
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(nan, 0, 0)));
    EXPECT_FALSE(physics.Raycast(Vec3(nan), Vec3(1, 0, 0)));
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(1, 0, 0), -1));
}

TEST_F(RaycastTest, CollidersFollowMovesAndLeaveWhenSwitchedOff) {
    GameObject& solid = *world.FindObject("solid");
    solid.GetTransform().SetPosition({0, 0, 5});  // no step needed: queries catch up themselves
    EXPECT_EQ(physics.Raycast(Vec3(0), Vec3(1, 0, 0))->object->Name(), "trigger");
    EXPECT_EQ(physics.Raycast(Vec3(0), Vec3(0, 0, 1))->object->Name(), "solid");

    // Two ways of switching off: here the whole object, below only its collider. Both must take
    // the shape out of queries.
    world.FindObject("trigger")->SetActive(false);
    EXPECT_EQ(physics.Raycast(Vec3(0), Vec3(1, 0, 0))->object->Name(), "block");
    world.FindObject("block")->GetComponent<BoxCollider>()->SetEnabled(false);
    // "skipped" still stands at x = 15, but the default mask leaves its layer out.
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(1, 0, 0)));

    // A child collider follows its parent, scale included.
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = MakeBox("child", {0, 0, 0}, Vec3(1));
    child.SetParent(&parent, false);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // With the scale of 4 the child's local z of 1 becomes 4 and cancels the parent's -4, which
    // puts it on the ray. Without the scale it would sit at z = -3 and be missed.
    parent.GetTransform().SetPosition({30, 0, -4});
    parent.GetTransform().SetLocalScale(Vec3(4));
    const auto hit = physics.Raycast(Vec3(0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &child);
    // 30 - 4 / 2 = 28.
    EXPECT_NEAR(hit->distance, 28, 1e-3f);  // centre at x 30, four units wide
}

TEST_F(RaycastTest, TerrainIsHitFromAboveAtItsHeightAndPassedFromBelow) {
    // A 3 x 3 grid over 20 x 20 units rising along x: heights 0, 2, 4.
    GameObject& terrain = world.CreateObject("terrain");
    terrain.SetLayer(Layers::Terrain);
    // The position is the field's corner, so the field covers 100 to 120 in x and z, and its
    // heights are added to y = 1.
    terrain.GetTransform().SetPosition({100, 1, 100});
    auto& field = terrain.AddComponent<HeightFieldCollider>();
    ASSERT_TRUE(field.SetHeights(3, 3, {0, 2, 4, 0, 2, 4, 0, 2, 4}, {20, 20}));
    // Three heights cannot fill a 3 x 2 grid, and the next call holds a NaN. Both are refused and
    // leave the earlier heights in place, as the ray below still finds them.
    EXPECT_FALSE(field.SetHeights(3, 2, {0, 1, 2}, {20, 20}));
    EXPECT_FALSE(field.SetHeights(2, 2, {0, 1, 2, std::nanf("")}, {20, 20}));

    const Layers::Mask ground = Layers::Bit(Layers::Terrain);
    const auto hit = physics.Raycast({105, 800, 107}, Vec3(0, -1, 0), 1000, ground);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1 + 1.0f, 1e-3f);  // a quarter of the way along x: height 1
    // The ground rises 4 over 20 units, so the normal is mostly up and leans back towards -x.
    EXPECT_GT(hit->normal.y, 0.9f);
    EXPECT_LT(hit->normal.x, 0);
    EXPECT_EQ(hit->object, &terrain);
    // The same column from underneath: the surface is hit from above only.
    EXPECT_FALSE(physics.Raycast({105, -10, 107}, Vec3(0, 1, 0), 1000, ground));
    EXPECT_FALSE(physics.Raycast({125, 800, 107}, Vec3(0, -1, 0), 1000, ground));  // off the tile
}

TEST_F(RaycastTest, SphereCastFindsTheFirstSurfaceItsSphereMeets) {
    // The sphere's centre travels 0.3 above the box's top, so it first meets the edge at x = 4.5.
    // At that moment the centre is sqrt(0.25 - 0.09) = 0.4 short of the edge, which makes the
    // distance 4.1.
    const auto hit = physics.SphereCast(Vec3(0, 0.8f, 0), 0.5f, Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "solid");
    // Bullet rounds box edges by its collision margin, a few hundredths of a unit.
    EXPECT_NEAR(hit->distance, 4.5f - std::sqrt(0.5f * 0.5f - 0.3f * 0.3f), 3e-2f);
    // Passing above the box does not touch it.
    EXPECT_EQ(physics.SphereCast(Vec3(0, 1.1f, 0), 0.5f, Vec3(1, 0, 0)), std::nullopt);
}

}  // namespace
}  // namespace engine
