// Cabinets end to end: the owner's and a stranger's window, the upkeep numbers that come with
// every change, the authorised list and its candidates.
#include <gtest/gtest.h>

#include "engine/net/NetReader.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"

#include "engine/present/ui/Text.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/CabinetSlot.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/TeamInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

// Client indexes into the cluster. The tests also turn them into nicknames ("Player2" for Third)
// and into resting places along x, so changing a value changes expectations further down.
constexpr std::size_t Owner = 0, Stranger = 1, Third = 2;
const engine::Vec3 kCabinetAt(0, 0, 2);

// The script on the client's own copy of its body. Checks of what the server holds go through
// ServerBody instead; mixing the two would compare a window with itself.
CabinetOpener& Opener(ContainerCluster& c, std::size_t client) {
    return *c.nodes.Body(client)->GetComponent<CabinetOpener>();
}

BuildingAreaScript& Area(ContainerCluster& c, std::uint32_t id) {
    return *c.nodes.Cluster().OnServer<BuildingAreaScript>(id);
}

// A reference to the server's own list, so writing through it changes the stock without a command
// and without telling a viewer.
std::vector<SlotData>& Storage(ContainerCluster& c, std::uint32_t id) {
    return c.nodes.Cluster().OnServer<InCabinetScript>(id)->cabinetStorageList;
}

// Opens the cabinet through the client's own script. The target has to be set before OpenCabinet,
// and the 0.2 seconds let the request reach the server and the contents come back, so callers can
// read the window at once.
void Open(ContainerCluster& c, std::size_t client, std::uint32_t cabinet) {
    Opener(c, client).targetCabinet = c.CopyOn(client, cabinet);
    Opener(c, client).OpenCabinet();
    c.nodes.Cluster().Advance(0.2);
}

std::string Account(ContainerCluster& c, std::size_t client) {
    return c.nodes.ServerBody(client)->GetComponent<ClientInfo>()->PlayerId;
}

// The phone's upkeep view of the cabinet it has open: the wood stock it was last sent.
int WoodShown(ContainerCluster& c, std::size_t client) {
    // Reads the client's copy, not the server's, so it changes only once the upkeep numbers have
    // arrived. Call it only while that client has targetCabinet set.
    return Opener(c, client).targetCabinet->GetComponent<BuildingAreaScript>()->woodCounted;
}

}  // namespace

// Both players view one cabinet at the same time: a put by one has to show in both windows, and a
// take after one has closed has to show only in the other. The server's storage size is the
// measure for the number of cells drawn.
TEST(CabinetTest, OwnerAndStrangerPutAndTakeAndOnlyTheOwnerGetsTheListButtons) {
    ContainerCluster c(2);
    const std::uint32_t cabinet = c.Place("Deploy_Cabinet", kCabinetAt, Owner);
    for (std::size_t client : {Owner, Stranger}) Open(c, client, cabinet);
    for (std::size_t client : {Owner, Stranger}) {
        CabinetOpener& opener = Opener(c, client);
        EXPECT_TRUE(opener.isInInv && opener.cabinetMenu->ActiveSelf());
        EXPECT_TRUE(opener.inventoryManager->inCabinetMenu);
        // The two list buttons are the only difference between the windows; everything else in
        // this loop is expected alike for both players.
        EXPECT_EQ(opener.AddPermBtn->ActiveSelf(), client == Owner);
        EXPECT_EQ(opener.ClearBtn->ActiveSelf(), client == Owner);
        ASSERT_EQ(opener.itemsInCabinet.size(), Storage(c, cabinet).size());
    }

    // A put by the stranger reaches both windows, each with fresh upkeep numbers.
    c.ResetInventory(Stranger);
    c.Fill(Stranger, 6, "Wood", 500);
    Opener(c, Stranger).IntermediaryAddItemInCabinet(6);
    c.nodes.Cluster().Advance(0.2);
    for (std::size_t client : {Owner, Stranger}) {
        const CabinetSlot& cell = *Opener(c, client).itemsInCabinet[0];
        // An empty cell reads as -1 here, so an amount left behind in a cell without an item
        // cannot pass for a stack.
        EXPECT_EQ(cell.item ? cell.amount : -1, 500);
        EXPECT_EQ(WoodShown(c, client), 500);
    }
    EXPECT_NE(Opener(c, Owner).buildingMaintenanceTime->text, "");

    // The owner takes it; the stranger who closed hears nothing more.
    Opener(c, Stranger).CloseCabinet();
    // Emptied so that the 500 units counted below can only come from the cabinet. The advance
    // after it lets the stranger's close reach the server before the owner takes; otherwise the
    // stranger would still be a viewer.
    c.ResetInventory(Owner);
    c.nodes.Cluster().Advance(0.2);
    Opener(c, Owner).IntermediaryTakeLootFromCabinet(0);
    c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(c.Units(Owner, "Wood"), 500);
    EXPECT_FALSE(Opener(c, Owner).itemsInCabinet[0]->item);
    // The stale 500 is the proof: had the server still counted the stranger as a viewer, this cell
    // would have been emptied like the owner's above.
    EXPECT_EQ(Opener(c, Stranger).itemsInCabinet[0]->amount, 500);
    EXPECT_FALSE(Opener(c, Stranger).inventoryManager->inCabinetMenu);
}

// Sends the commands raw, so the server's own checks decide and not the buttons a client happens
// to show. All rows work on one cabinet, and the list carries over from row to row.
TEST(CabinetTest, OnlyTheOwnerInReachChangesTheAuthorisedListAndEachAccountIsHeldOnce) {
    ContainerCluster c(3);
    const std::uint32_t cabinet = c.Place("Deploy_Cabinet", kCabinetAt, Owner);
    const std::string stranger = Account(c, Stranger), third = Account(c, Third);
    struct Case {
        const char* what;
        std::size_t sender;
        bool clear;  // else an authorise of `target`
        std::string target;
        float x;  // where the sender stands
        std::vector<std::string> after;
    };
    // The order matters, as `after` is the whole list and not the change. The first three rows
    // build it up to two accounts, the refused ones have to leave those two standing, and the
    // accepted clear comes last because it would leave the refused clears nothing to remove. The
    // 129-letter id is one byte over the limit of 128.
    const std::vector<Case> cases = {
        {"the owner authorises a player", Owner, false, stranger, 0, {stranger}},
        {"twice is once", Owner, false, stranger, 0, {stranger}},
        {"a second player", Owner, false, third, 0, {stranger, third}},
        {"a stranger's authorise", Stranger, false, Account(c, Stranger), 0, {stranger, third}},
        {"nobody", Owner, false, "", 0, {stranger, third}},
        {"an account without a record", Owner, false, "no-such-account", 0, {stranger, third}},
        {"an account id past 128 bytes", Owner, false, std::string(129, 'a'), 0, {stranger, third}},
        {"the owner from 20 units", Owner, false, Account(c, Owner), 20, {stranger, third}},
        {"a stranger's clear", Stranger, true, "", 0, {stranger, third}},
        {"the owner's clear from 20 units", Owner, true, "", 20, {stranger, third}},
        {"the owner's clear", Owner, true, "", 0, {}},
    };
    for (const Case& row : cases) {
        // Moved before the command goes out, so the server judges reach from this spot: x 0 is 2
        // units from the cabinet, x 20 is about 20.
        c.nodes.MoveBody(row.sender, engine::Vec3(row.x, 0, 0));
        if (row.clear)
            c.nodes.SendRaw<CabinetOpener>(row.sender, "CmdClearAllAuthorized", Args(cabinet));
        else
            c.nodes.SendRaw<CabinetOpener>(row.sender, "CmdAddAuthorized",
                                           Args(cabinet, row.target));
        // One a second.
        c.nodes.Cluster().Advance(1.1);
        EXPECT_EQ(Area(c, cabinet).additionalAuthorized, row.after) << row.what;
        // Back to the resting place, x equal to the client index, so a sender put at 20 units does
        // not stay out there while another player's row runs.
        c.nodes.MoveBody(row.sender, engine::Vec3(static_cast<float>(row.sender), 0, 0));
    }
}

// Builds a team directly in the server's records, then compares the button labels in order: the
// team's owner, then the members in their stored order, leaving out whoever asks.
TEST(CabinetTest, TheAuthoriseWindowListsTheTeamOwnerFirstWithoutThePlayer) {
    ContainerCluster c(3);
    const std::uint32_t cabinet = c.Place("Deploy_Cabinet", kCabinetAt, Owner);
    auto& hub = *GameMultiplayerManager::Instance(c.nodes.Server());
    // A team on the server: its owner the third player, the others members in this order.
    auto team = std::make_shared<TeamInfo>();
    std::vector<std::shared_ptr<PlayerInfo>> records;
    // This order fixes the indexes used below: records[0] is Third, records[1] Owner and
    // records[2] Stranger. Nicknames follow the client index, not the position here, so records[0]
    // is "Player2".
    for (std::size_t client : {Third, Owner, Stranger}) {
        records.push_back(hub.ByAccountId(Account(c, client)));
        records.back()->nickName = "Player" + std::to_string(client);
        records.back()->activeTeam = team;
    }
    // The team's owner is held apart from the members and is not repeated among them; the window
    // has to join the two.
    team->owner = records[0]->accountId;
    team->ownerPlayerInfo = records[0];
    team->members = {records[1], records[2]};

    // Without a cabinet open nothing is drawn; with one, the other two by nickname.
    for (std::size_t client : {Owner, Third}) {
        Open(c, client, cabinet);
        // The command carries no arguments, so the server has to know the cabinet from the Open
        // just before. Third did not place this cabinet and is still expected to get the list.
        c.nodes.SendRaw<CabinetOpener>(client, "CmdOpenPermissionsSettings", engine::NetWriter());
        c.nodes.Cluster().Advance(0.2);
        CabinetOpener& opener = Opener(c, client);
        EXPECT_TRUE(opener.permissionMenu->ActiveSelf());
        std::vector<std::string> shown;
        // Buttons already marked for destruction can still hang under the parent, so they are
        // skipped; the label sits on each button's first child.
        for (engine::GameObject* button : opener.contentParent->GetTransform().Children())
            if (!button->IsDestroying())
                shown.push_back(button->Child(0)->GetComponent<engine::Text>()->text);
        const std::vector<std::string> expected =
            client == Owner ? std::vector<std::string>{"Player2", "Player1"}
                            : std::vector<std::string>{"Player0", "Player1"};
        EXPECT_EQ(shown, expected) << "seen by Player" << client;
    }

    // A player without a team gets no list.
    for (const auto& record : records) record->activeTeam.reset();
    // Hidden by hand, since the window is still up from the loop above. Only then does an inactive
    // menu at the end show that no list came.
    Opener(c, Owner).permissionMenu->SetActive(false);
    c.nodes.Cluster().Advance(1.1);  // the call's budget refills
    c.nodes.SendRaw<CabinetOpener>(Owner, "CmdOpenPermissionsSettings", engine::NetWriter());
    c.nodes.Cluster().Advance(1.1);
    EXPECT_FALSE(Opener(c, Owner).permissionMenu->ActiveSelf());
}

// A cabinet being destroyed hands its contents to a bag. A take in that same frame must not hand
// them out a second time, so the 250 wood has to turn up in the bag and not in the inventory.
TEST(CabinetTest, ATakeInTheFrameTheCabinetGoesIsRefusedAndTheBagGetsTheItems) {
    ContainerCluster c(1);
    const std::uint32_t cabinet = c.Place("Deploy_Cabinet", kCabinetAt, Owner);
    Open(c, Owner, cabinet);
    // Written after the window was opened and straight into the server's list, at the index that
    // the take below asks for.
    Storage(c, cabinet)[3] = Entry(3, c.Id("Wood"), 250);
    c.ResetInventory(Owner);
    auto& record = *c.nodes.Cluster().OnServer<ObjectInfo>(cabinet);
    record.DestroyObject();
    // Called directly on the server's script with no advance after DestroyObject, which keeps both
    // in one frame. Sent from the client, it would arrive only in a later one.
    c.nodes.ServerBody(Owner)->GetComponent<CabinetOpener>()->CmdRequestToTakeLootFromCabinet(
        cabinet, 3);
    c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(c.Units(Owner, "Wood"), 0);
    std::vector<GeneralLootScript*> bags;
    for (auto* bag : c.nodes.Server().FindObjectsOfType<GeneralLootScript>(true))
        if (!bag->GetGameObject().IsDestroying()) bags.push_back(bag);
    // Stops the test here if the count is off, because the lines below index into the list.
    ASSERT_EQ(bags.size(), 1u);
    ASSERT_EQ(bags[0]->loot.size(), 1u);
    EXPECT_EQ(bags[0]->loot[0].amount, 250);
    EXPECT_FALSE(c.nodes.ServerBody(Owner)->GetComponent<CabinetOpener>()->targetCabinet);
}

// A viewer hears of a put as its fresh upkeep numbers first and then the changed cell, so its
// window never shows a cell that its upkeep line does not yet count.
TEST(CabinetTest, AViewerHearsTheUpkeepBeforeTheCell) {
    // A second viewer made of a bare connection records the messages themselves. A real client
    // would show only the final state of its window, from which the order of arrival cannot be
    // told.
    ContainerCluster c(1);
    const std::uint32_t cabinet = c.Place("Deploy_Cabinet", kCabinetAt, Owner);
    engine::test::TestCluster& cluster = c.nodes.Cluster();
    engine::test::RawClient viewer(cluster.SharedNetwork());
    viewer.Connect(cluster.ServerNet().Port());
    viewer.Send(engine::test::raw::Hello("test-build", "test-data", "dev:viewer:Viewer"));
    ASSERT_TRUE(
        cluster.AdvanceUntil([&] { return cluster.ServerNet().Connections().size() == 2; }));
    // Spawned only after the server counts two connections, so that back() is the raw viewer's and
    // not the owner's. It stands about 1.4 units from the cabinet.
    engine::GameObject* body =
        cluster.ServerNet().Spawn("Character", engine::Vec3(1, 0, 1), engine::Identity(),
                                  {.owner = cluster.ServerNet().Connections().back()});
    const std::uint32_t bodyId = body->GetComponent<engine::NetworkIdentity>()->NetId();
    const auto callId = [](const char* name) {
        return engine::RemoteCallId(engine::TypeName<CabinetOpener>(), name);
    };
    viewer.Send(engine::test::raw::Call(engine::MessageType::Command, bodyId,
                                        callId("CmdGetInCabinetInfo"), Args(cabinet)));
    Open(c, Owner, cabinet);
    // Poll hands back the events collected so far, so this count marks where the put's messages
    // begin; the opening's own messages lie before it.
    const std::size_t before = viewer.Poll().size();
    ASSERT_TRUE(body->GetComponent<CabinetOpener>()->targetCabinet);

    c.ResetInventory(Owner);
    c.Fill(Owner, 6, "Wood", 500);
    Opener(c, Owner).IntermediaryAddItemInCabinet(6);
    cluster.Advance(0.2);
    std::vector<std::uint32_t> heard;
    const auto& events = viewer.Poll();
    for (std::size_t e = before; e < events.size(); ++e) {
        if (events[e].type != engine::TransportEvent::Type::Data) continue;
        engine::NetReader reader(events[e].data);
        // The reads follow the message layout: type byte, object id, call id. Each read moves the
        // reader on, so the order of this condition matters, and the id is read only when the type
        // matches.
        if (reader.ReadByte() != static_cast<std::uint8_t>(engine::MessageType::ClientCall) ||
            reader.ReadUInt32() != bodyId)
            continue;
        const std::uint32_t call = reader.ReadUInt32();
        if (call == callId("TargetSendMaintenanceTime") ||
            call == callId("TargetSendInCabinetInfo"))
            heard.push_back(call);
    }
    // Comparing the whole list checks the number as well as the order: one upkeep message, then
    // one cell message.
    EXPECT_EQ(heard, (std::vector<std::uint32_t>{callId("TargetSendMaintenanceTime"),
                                                 callId("TargetSendInCabinetInfo")}));
}

}  // namespace game::test
