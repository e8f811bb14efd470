// The target panel on the phone's UI model: what each aimed object shows, in the panel's rule
// order, the bush gathering, and the team invitation's seam.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/UIParts.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/core/TeamInvitation.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/player/HitBox.hpp"
#include "game/world/nodes/ResourceBush.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "tests/doors/DoorCluster.hpp"

namespace game::test {
namespace {

constexpr std::size_t Me = 0, Other = 1;
using Panel = ShowTargetHealth;

// What the panels show.
struct View {
    // The defaults describe a phone that shows nothing, so an empty View is the expectation after
    // looking away. The tables fill the fields by position, so their order matters.
    bool health = false;
    std::string name;
    float fill = 0;
    std::string stable;  // "" hidden
    bool bush = false;
    std::string bushName;
    bool door = false;
    bool invite = false;
};

// Texts are read only from panels that are shown. A hidden one leaves its fields at the defaults,
// and old text in it cannot upset a comparison.
View Look(ShowTargetHealth& panel) {
    View view;
    const UIParts& parts = *panel.healthPanelUIParts.Get();
    view.health = IsShown(panel.targetHealthPanel);
    if (view.health) {
        view.name = parts.targetText->text;
        view.fill = parts.targetFillAmount->fillAmount;
        if (parts.targetStableText->GetGameObject().ActiveSelf())
            view.stable = parts.targetStableText->text;
    }
    view.bush = IsShown(panel.targetGetherPanel);
    if (view.bush)
        view.bushName = panel.targetGetherPanel->GetComponent<UIParts>()->targetObjNameText->text;
    view.door = IsShown(panel.DoorPanel);
    view.invite = IsShown(panel.InviteToTeamBtn);
    return view;
}

// Compares field by field, so a failure names the part that differs. The fill is a computed
// fraction and gets a small tolerance.
void ExpectView(const View& seen, const View& expected) {
    EXPECT_EQ(seen.health, expected.health);
    EXPECT_EQ(seen.name, expected.name);
    EXPECT_NEAR(seen.fill, expected.fill, 1e-4);
    EXPECT_EQ(seen.stable, expected.stable);
    EXPECT_EQ(seen.bush, expected.bush);
    EXPECT_EQ(seen.bushName, expected.bushName);
    EXPECT_EQ(seen.door, expected.door);
    EXPECT_EQ(seen.invite, expected.invite);
}

std::uint32_t IdOf(const engine::GameObject& object) {
    return object.GetComponent<engine::NetworkIdentity>()->NetId();
}

// Gives a block longer than Spawn gives an object before returning. The result is the server's
// object, so a test can change its record and then find the phone's copy through IdOf.
engine::GameObject& SpawnBlock(DoorCluster& c, const std::string& key, const engine::Vec3& at) {
    engine::GameObject* block =
        engine::NetworkServer::Of(c.Server()).Spawn(key, at, engine::Identity(), {.hidden = true});
    c.Run(3.5);
    return *block;
}

// The other player's body part as phone Me sees it.
engine::GameObject& OtherBody(DoorCluster& c) {
    // The lookup is used without a null check, so the other player must already be near enough for
    // phone Me to know him. The callers move him and run a second first.
    engine::GameObject& body =
        engine::NetworkClient::Of(c.Phone(Me)).Find(c.Nodes().BodyId(Other))->GetGameObject();
    for (HitBox* part : body.GetComponentsInChildren<HitBox>(false))
        if (part->bodyType == BodyType::Body) return part->GetGameObject();
    // Without a part of that type the whole character serves as the target.
    return body;
}

class TargetPanelTest : public ::testing::Test {
protected:
    // The single resource node belongs to the table row with lane 40, which does not make an
    // object of its own.
    DoorCluster c{2, {Node(0, 40, 5)}};

    void SetUp() override { c.Nodes().StartPasses(Me); }
    // Phone Me and its server copy stand 4 units before the lane at x.
    void StandAt(float x) { c.Nodes().MoveBody(Me, {x, 0, 0}); }
};

// Nothing is removed between rows. The lanes lie at least 10 units apart instead, so an object
// from an earlier row is not in the line of sight of a later one.
TEST_F(TargetPanelTest, EachAimedObjectShowsItsPanel) {
    struct Case {
        const char* what;
        float lane;
        // Makes the object in the lane; answers phone Me's copy to aim at.
        std::function<engine::GameObject*(DoorCluster&, float x)> make;
        View expected;
    };
    const Case cases[] = {
        {"a block",
         0,
         [](DoorCluster& c, float x) {
             engine::GameObject& base = SpawnBlock(c, "Block_Foundation", {x, 0.5f, 4});
             // A stability of 70.9 must read 70%: the panel cuts the fraction off and does not
             // round. The health of 125 fills half the bar, so a full foundation has 250.
             base.GetComponent<BlockInfo>()->stability = 70.9f;
             base.GetComponent<BlockInfo>()->buildingHealth = 125;
             return c.CopyOn(Me, IdOf(base));
         },
         {true, "Wooden foundation", 0.5f, "STABLE 70%"}},
        {"a deployable",
         10,
         [](DoorCluster& c, float x) {
             const std::uint32_t id = c.Spawn("Deploy_WoodenBox", {x, 0, 4});
             // Half a bar again: 75 of 150.
             c.OnServer(id)->GetComponent<ObjectInfo>()->objectHealth = 75;
             return c.CopyOn(Me, id);
         },
         {true, "Wooden Box", 0.5f}},
        {"a loot box",
         20,
         [](DoorCluster& c, float x) {
             // The bar shows the server's health of the box, hit down to a quarter.
             const std::uint32_t box = c.Spawn("LootBox_SupplyChest", {x, 0, 4});
             // Taking three quarters of the starting health leaves the 0.25 expected below,
             // whatever the starting value is.
             BoxBreaker& breaker = *c.OnServer(box)->GetComponent<BoxBreaker>();
             breaker.TakeHit(breaker.startHealth * 3 / 4);
             return c.CopyOn(Me, box);
         },
         {true, "Supply Chest", 0.25f}},
        {"a resource node",
         40,
         [](DoorCluster& c, float) {
             // The node comes from the fixture's table. With none on the phone the row answers
             // null, and the assertion in the loop reports it.
             auto nodes = c.Phone(Me).FindObjectsOfType<ResourceHealth>(false);
             return nodes.empty() ? nullptr : &nodes.front()->GetGameObject();
         },
         {true, "Stone", 1}},
        {"a bush",
         50,
         [](DoorCluster& c, float x) {
             // A bush brings up only the gathering panel, so the health panel's fields keep their
             // defaults.
             return c.CopyOn(Me, c.Spawn("Bush_Nettle", {x, 0, 4}));
         },
         {false, "", 0, "", true, "Nettle"}},
        {"another player",
         60,
         [](DoorCluster& c, float x) {
             // Needs the second that follows: OtherBody looks the character up on phone Me at his
             // new place.
             c.Nodes().MoveBody(Other, {x, 0, 4});
             c.Run(1);
             return &OtherBody(c);
         },
         {true, "Player1", 0, "", false, "", false, true}},
        {"a door",
         70,
         [](DoorCluster& c, float x) {
             // A door shows two panels at once, health and door, and no stability line.
             return c.CopyOn(Me, c.Spawn("Deploy_WoodenDoor", {x, 0, 4}));
         },
         {true, "Wooden Door", 1, "", false, "", true}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        StandAt(row.lane);
        engine::GameObject* aimed = row.make(c, row.lane);
        // A null object would be dereferenced by the aim, so the test stops here instead.
        ASSERT_NE(aimed, nullptr);
        c.AimAt(Me, *aimed);
        ExpectView(Look(c.Panel(Me)), row.expected);
        // Looking away must clear every panel. This also means that the next row starts from
        // nothing and cannot pass on what this one left.
        c.AimAtNothing(Me);
        ExpectView(Look(c.Panel(Me)), {});
    }
}

// The aim goes straight from the door to the wall with no empty look between, so the panel has to
// drop the door's buttons as the target changes.
TEST_F(TargetPanelTest, FromADoorToAWallTheDoorPanelGoes) {
    StandAt(0);
    // The foundation under the wall, which is placed at its far edge.
    SpawnBlock(c, "Block_Foundation", {0, 0.5f, 10});
    engine::GameObject& wall = SpawnBlock(c, "Block_Wall", {0, 2.5f, 11.5f});
    const std::uint32_t door = c.Spawn("Deploy_WoodenDoor", {0, 0, 4});
    c.AimAt(Me, *c.CopyOn(Me, door));
    ASSERT_TRUE(IsShown(c.Panel(Me).DoorPanel));
    // Past the door at z = 4, so that it no longer stands between the player and the wall.
    c.Nodes().MoveBody(Me, {0, 1, 7});
    c.AimAt(Me, *c.CopyOn(Me, IdOf(wall)));
    // The wall's stability is not set by the test, so the expected text is built from the server's
    // value, cut to a whole number as the panel does.
    const BlockInfo& record = *wall.GetComponent<BlockInfo>();
    View expected{true, "Wooden wall", 1,
                  "STABLE " + std::to_string(static_cast<int>(record.stability)) + "%"};
    ExpectView(Look(c.Panel(Me)), expected);
}

TEST_F(TargetPanelTest, AnOpenInventoryHidesThePanels) {
    StandAt(0);
    const std::uint32_t door = c.Spawn("Deploy_WoodenDoor", {0, 0, 4});
    c.AimAt(Me, *c.CopyOn(Me, door));
    ASSERT_TRUE(IsShown(c.Panel(Me).DoorPanel));
    // Opened on the phone's own character while the camera still points at the door, so the hiding
    // is due to the inventory alone.
    c.Own(Me).GetComponent<InventoryManager>()->OpenInventory();
    c.Run(0.3);
    EXPECT_FALSE(IsShown(c.Panel(Me).DoorPanel));
    EXPECT_FALSE(IsShown(c.Panel(Me).targetHealthPanel));
}

TEST_F(TargetPanelTest, ABushGivesOnceAndWhatDoesNotFitLiesAtTheFeet) {
    StandAt(0);
    const std::uint32_t bush = c.Spawn("Bush_Nettle", {0, 0, 3});
    // Empties the inventory, so that the cloth counted below comes from the bush.
    c.Give(Me, "Cloth", 0);
    c.AimAt(Me, *c.CopyOn(Me, bush));
    c.Press(Me, &Panel::CallGetherBushResource);
    // The second press finds the bush already gathered: 10 cloth, not 20.
    c.Press(Me, &Panel::CallGetherBushResource);
    EXPECT_EQ(c.Held(Me, "Cloth"), 10);
    EXPECT_TRUE(c.OnServer(bush)->GetComponent<ResourceBush>()->gethered);

    // A full inventory: the gain lies on the ground.
    const std::uint32_t second = c.Spawn("Bush_Nettle", {2, 0, 3});
    InventoryManager& inventory = *c.ServerBody(Me).GetComponent<InventoryManager>();
    const Inventory_Script* rock = FindItemDefinition(c.Server(), "Rock");
    // One rock in each slot that is not for equipment leaves no free place, and it overwrites the
    // cloth gathered before.
    for (const auto& slot : inventory.slots)
        if (!slot->IsEquipment()) slot->Fill(rock, 1, rock->startDurability, "", -1);
    inventory.InventoryOneUpdate();
    c.Run(0.3);
    // Sent directly because the panel is still aimed at the first bush.
    c.Send(Me, "CmdTryGetherBush", second);
    c.Run(0.5);
    int lying = 0;
    // Adds up everything lying about, so the check holds whether the cloth drops as one pile or
    // several.
    for (Item* item : c.Server().FindObjectsOfType<Item>(false))
        if (item->item && item->item->itemName == "Cloth") lying += item->amount;
    EXPECT_EQ(lying, 10);
}

TEST_F(TargetPanelTest, TheInvitationButtonNamesTheAimedCharacter) {
    // Stands in for the sender of invitations and notes the ids, so the test sees what the button
    // hands over.
    struct Recording : TeamInvitation {
        std::vector<std::uint32_t> invited;
        void SendInvitation(std::uint32_t targetNetId) override { invited.push_back(targetNetId); }
    } recording;
    TeamInvitation::Install(c.Panel(Me), recording);
    StandAt(0);
    c.Nodes().MoveBody(Other, {0, 0, 4});
    c.Run(1);
    c.AimAt(Me, OtherBody(c));
    ASSERT_TRUE(IsShown(c.Panel(Me).InviteToTeamBtn));
    c.Press(Me, &Panel::InviteButtonClick);
    // Exactly one invitation, carrying the network id of the whole character, although the aim was
    // at one of his body parts.
    EXPECT_EQ(recording.invited, std::vector<std::uint32_t>{c.Nodes().BodyId(Other)});
}

}  // namespace
}  // namespace game::test
