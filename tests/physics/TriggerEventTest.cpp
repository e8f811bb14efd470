#include <algorithm>

#include "engine/physics/Rigidbody.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// A sphere trigger "zone" of radius 5 at the origin; objects made with Logged log their events
// as "<kind>:<receiving object><<other object>".
class TriggerEventTest : public PhysicsFixture {
protected:
    void SetUp() override { Logged(MakeSphere("zone", Vec3(0), 5, Layers::Default, true)); }

    GameObject& Logged(GameObject& object) {
        object.AddComponent<TriggerLog>(lines);
        return object;
    }

    // Both sides of each event, in a fixed order.
    Lines Take() {
        Lines taken;
        taken.swap(lines);
        std::sort(taken.begin(), taken.end());
        return taken;
    }

    Lines lines;
};

Lines Both(const std::string& kind, const std::string& a, const std::string& b) {
    Lines both{kind + ":" + a + "<" + b, kind + ":" + b + "<" + a};
    std::sort(both.begin(), both.end());
    return both;
}

TEST_F(TriggerEventTest, SpawnedInsideEntersOnceAndMovingOutAndBackExitsAndEnters) {
    GameObject& item = Logged(MakeBox("item", {2, 0, 0}, Vec3(1)));
    EXPECT_EQ(Take(), Lines{});  // contacts are found in the fixed step
    FixedStep();
    EXPECT_EQ(Take(), Both("enter", "zone", "item"));
    item.GetTransform().SetPosition({3, 0, 0});  // still inside
    FixedStep();
    FixedStep();
    EXPECT_EQ(Take(), Lines{});

    item.GetTransform().SetPosition({5.6f, 0, 0});  // box face at 5.1: out
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "zone", "item"));
    item.GetTransform().SetPosition({5.4f, 0, 0});  // face at 4.9: touching again
    FixedStep();
    EXPECT_EQ(Take(), Both("enter", "zone", "item"));
}

TEST_F(TriggerEventTest, DisablingDeactivatingOrDestroyingExitsAndSwitchingOnEnters) {
    GameObject& item = Logged(MakeBox("item", {1, 0, 0}, Vec3(1)));
    FixedStep();
    Take();
    auto& box = *item.GetComponent<BoxCollider>();
    box.SetEnabled(false);  // at once: the collider is still there to be named
    EXPECT_EQ(Take(), Both("exit", "zone", "item"));
    FixedStep();
    EXPECT_EQ(Take(), Lines{});
    box.SetEnabled(true);
    FixedStep();
    EXPECT_EQ(Take(), Both("enter", "zone", "item"));

    item.SetActive(false);
    EXPECT_EQ(Take(), Both("exit", "zone", "item"));
    item.SetActive(true);
    FixedStep();
    EXPECT_EQ(Take(), Both("enter", "zone", "item"));

    world.Destroy(&item);
    EXPECT_EQ(Take(), Lines{});  // destruction happens at the end of the frame
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "zone", "item"));
    FixedStep();
    EXPECT_EQ(Take(), Lines{});

    // The trigger itself going away ends its contacts too.
    Logged(MakeBox("second", {1, 0, 0}, Vec3(1)));
    FixedStep();
    Take();
    world.Destroy(world.FindObject("zone"));
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "second", "zone"));
}

TEST_F(TriggerEventTest, ATriggerCarriedByItsParentFindsWhatItReaches) {
    GameObject& player = world.CreateObject("player");
    GameObject& volume = Logged(MakeSphere("volume", Vec3(0), 1, Layers::PlayerManager, true));
    volume.SetParent(&player, false);
    volume.GetTransform().SetLocalPosition({0, 1, 0});
    Logged(MakeBox("block", {20, 0, 0}, Vec3(1)));
    player.GetTransform().SetPosition({-30, 0, 0});
    FixedStep();
    Take();

    player.GetTransform().SetPosition({19, 0, 0});  // volume centre (19, 1, 0), reaches the block
    FixedStep();
    EXPECT_EQ(Take(), Both("enter", "block", "volume"));
    player.GetTransform().SetPosition({22, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "block", "volume"));
}

TEST_F(TriggerEventTest, ATeleportAcrossTriggersExitsTheOldBeforeEnteringTheNew) {
    Logged(MakeSphere("far zone", {100, 0, 0}, 5, Layers::Default, true));
    GameObject& item = Logged(MakeSphere("item", {-2, 0, 0}, 0.5f));
    FixedStep();
    Take();

    // Through the zone and out the other side between two steps: no contact was ever seen.
    item.GetTransform().SetPosition({-20, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "zone", "item"));
    item.GetTransform().SetPosition({20, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), Lines{});

    // From inside one zone into another: exit first, then enter, in one step.
    item.GetTransform().SetPosition({0, 0, 0});
    FixedStep();
    Take();
    item.GetTransform().SetPosition({101, 0, 0});
    FixedStep();
    Lines ordered;
    ordered.swap(lines);
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0].substr(0, 5), "exit:");
    EXPECT_EQ(ordered[1].substr(0, 5), "exit:");
    EXPECT_EQ(ordered[2].substr(0, 6), "enter:");
    EXPECT_EQ(ordered[3].substr(0, 6), "enter:");
    std::sort(ordered.begin(), ordered.end());
    Lines expected = Both("enter", "far zone", "item");
    for (auto& line : Both("exit", "zone", "item")) expected.push_back(line);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ordered, expected);
}

TEST_F(TriggerEventTest, EachColliderPairCountsAndOneBodyNeverMeetsItself) {
    // Two colliders of one object: two contacts with the zone.
    GameObject& wide = Logged(MakeBox("wide", {1, 0, 0}, Vec3(1)));
    wide.AddComponent<SphereCollider>().SetCenter({-1, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(),
              (Lines{"enter:wide<zone", "enter:wide<zone", "enter:zone<wide", "enter:zone<wide"}));

    // Without a rigid body a child trigger meets its parent's collider (a probe on its block);
    // under a rigid body the two are one body.
    GameObject& block = Logged(MakeBox("block", {50, 0, 0}, Vec3(1)));
    GameObject& probe = Logged(MakeSphere("probe", {50, 0, 0}, 1, Layers::Default, true));
    probe.SetParent(&block);
    FixedStep();
    EXPECT_EQ(Take(), Both("enter", "block", "probe"));
    block.AddComponent<Rigidbody>().SetKinematic(true);
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "block", "probe"));
}

TEST_F(TriggerEventTest, TheLayerMatrixKeepsHelperVolumesApart) {
    // Streaming volume, pick-up volume and a connection point overlap one another and a wall.
    Logged(MakeSphere("stream", {40, 0, 0}, 5, Layers::PlayerManager, true));
    Logged(MakeSphere("pickup", {40, 0, 0}, 1, Layers::ItemsPickUpChecker, true));
    Logged(MakeSphere("socket", {41, 0, 0}, 0.5f, Layers::WallConnection, true));
    Logged(MakeBox("wall", {42, 0, 0}, Vec3(1), Layers::Block));
    FixedStep();
    Lines expected = Both("enter", "socket", "wall");
    for (auto& line : Both("enter", "stream", "wall")) expected.push_back(line);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Take(), expected);

    physics.Matrix().SetCollide(Layers::PlayerManager, Layers::Block, false);
    world.FindObject("stream")->GetTransform().SetPosition({40, 0.1f, 0});
    FixedStep();
    EXPECT_EQ(Take(), Both("exit", "stream", "wall"));
}

TEST_F(TriggerEventTest, AHandlerSwitchingAColliderOffGetsItsExitDelivered) {
    struct SwitchOff : Component {
        Collider* target = nullptr;
        void OnTriggerEnter(Collider&) override {
            if (target) target->SetEnabled(false);
        }
    };
    GameObject& first = Logged(MakeSphere("first", {1, 0, 0}, 0.5f));
    GameObject& second = Logged(MakeSphere("second", {-1, 0, 0}, 0.5f));
    first.AddComponent<SwitchOff>().target = second.GetComponent<SphereCollider>();
    FixedStep();
    Lines expected = Both("enter", "zone", "first");
    for (auto& line : Both("enter", "zone", "second")) expected.push_back(line);
    for (auto& line : Both("exit", "zone", "second")) expected.push_back(line);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Take(), expected);
}

}  // namespace
}  // namespace engine
