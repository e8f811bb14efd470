// Teams on the server: the hub's operations, the commands of the team panel and the panel.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "tests/social/TeamTestSupport.hpp"

namespace game::test {
namespace {

// Counts the entries whose whole text equals the line; a line that merely contains it does not
// count.
std::size_t Lines(engine::World& world, const std::string& line) {
    std::size_t count = 0;
    for (const auto& entry : world.GetLog().Entries()) count += entry.text == line;
    return count;
}

// The rows run in order on one cluster, each starting from the teams the row before it left, so
// moving or removing a row changes what the later ones must expect.
TEST(Teams, EachOperationWritesItsLineAndMessagesEachAffectedPlayerOnce) {
    SocialCluster w(3);
    GameMultiplayerManager& hub = w.Hub();
    auto record = [&](int i) { return hub.ByAccountId(Account(i)); };
    struct Row {
        const char* line;
        std::function<void()> operation;
        const char* teams;     // afterwards
        const char* messages;  // per phone: S snapshot, R removal, - nothing
    };
    // Refused operations change no team and send nothing, yet still write their line. Removing
    // account1 from account0's team gives "SRS": the removed player gets the removal, and the
    // owner and the remaining member get a new snapshot. Disbanding gives "R-R", since account1 by
    // then owns a team of its own and is not affected.
    const Row rows[] = {
        {"Команда с владельцем account0 создана.", [&] { hub.CreateTeam("account0"); },
         "account0:[]", "S--"},
        {"Команда с владельцем account0 уже существует.", [&] { hub.CreateTeam("account0"); },
         "account0:[]", "---"},
        {"Команда с владельцем account9 не найдена.", [&] { hub.AddMember("account9", record(1)); },
         "account0:[]", "---"},
        {"Игрок Player1 добавлен в команду account0.",
         [&] { hub.AddMember("account0", record(1)); }, "account0:[account1]", "SS-"},
        {"Игрок Player1 уже состоит в команде account0.",
         [&] { hub.AddMember("account0", record(1)); }, "account0:[account1]", "---"},
        {"Игрок с accountId account0 не найден в команде account0.",
         [&] { hub.RemoveMember("account0", "account0"); }, "account0:[account1]", "---"},
        {"Команда с владельцем account1 не найдена.",
         [&] { hub.RemoveMember("account1", "account1"); }, "account0:[account1]", "---"},
        {"Игрок Player2 добавлен в команду account0.",
         [&] { hub.AddMember("account0", record(2)); }, "account0:[account1,account2]", "SSS"},
        {"Игрок Player1 удален из команды account0.",
         [&] { hub.RemoveMember("account0", "account1"); }, "account0:[account2]", "SRS"},
        {"Команда с владельцем account1 не найдена.",
         [&] { EXPECT_EQ(hub.GetMembers("account1"), nullptr); }, "account0:[account2]", "---"},
        {"Команда с владельцем account1 создана.", [&] { hub.CreateTeam("account1"); },
         "account0:[account2];account1:[]", "-S-"},
        {"Команда с владельцем account0 удалена.", [&] { hub.RemoveTeam("account0"); },
         "account1:[]", "R-R"},
        {"Команда с владельцем account0 не найдена.", [&] { hub.RemoveTeam("account0"); },
         "account1:[]", "---"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Taken before the operation because a line can come up in more than one row: "Команда с
        // владельцем account1 не найдена." is expected twice, so only the increase tells.
        const std::size_t before = Lines(w.Server(), row.line);
        const std::size_t entries = w.Server().GetLog().Entries().size();
        // Has to be made before the operation, or its messages could already be in the baseline.
        TeamMessages messages(w);
        row.operation();
        // The messages are counted on the phones' wires, so they need time to arrive before Since
        // is asked.
        w.Cluster().Advance(0.3);
        EXPECT_EQ(Lines(w.Server(), row.line), before + 1);
        EXPECT_EQ(w.Server().GetLog().Entries().size(), entries + 1);  // that line alone
        EXPECT_EQ(Teams(hub), row.teams);
        EXPECT_EQ(messages.Since(), row.messages);
        ExpectTeamInvariants(hub, row.line);
    }
    // The owner and the last member of the disbanded team both end up without one, while
    // account1's team remains.
    EXPECT_EQ(TeamOf(hub, "account0"), "");
    EXPECT_EQ(TeamOf(hub, "account2"), "");
}

// Leaving the game is not leaving the team: the record of the disconnected player keeps its place
// until the team itself is removed.
TEST(Teams, ADisbandReachesOnlyConnectedPlayersAndTheTeamOutlivesADisconnect) {
    SocialCluster w(3);
    GameMultiplayerManager& hub = w.Hub();
    hub.CreateTeam("account0");
    hub.AddMember("account0", hub.ByAccountId("account1"));
    hub.AddMember("account0", hub.ByAccountId("account2"));
    // Lets the messages of forming the team arrive before the baseline below is taken; otherwise
    // they would be counted with the disband.
    w.Cluster().Advance(0.3);
    w.Join().Leave(2);
    EXPECT_FALSE(w.Cluster().ClientNet(2).IsConnected());
    // Player 2 is offline and still listed as a member.
    EXPECT_EQ(TeamOf(hub, "account2"), "account0:[account1,account2]");

    TeamMessages messages(w);
    hub.RemoveTeam("account0");
    w.Cluster().Advance(0.3);
    // The row of the disconnected client stays in the table, so there are still three letters, the
    // last one "-".
    EXPECT_EQ(messages.Since(), "RR-");
    EXPECT_TRUE(hub.teamList.empty());
    // The offline player's record must lose its team too, not just the records of those who were
    // told.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TeamOf(hub, Account(i)), "") << i;
}

// Commands from random players in random order: after every step the teams keep their rules,
// and exactly the players whose team changed heard of it, once.
TEST(Teams, ARandomRunKeepsTheRulesAndTellsEachAffectedPlayerOnce) {
    constexpr int kPlayers = 6;
    SocialCluster w(kPlayers);
    GameMultiplayerManager& hub = w.Hub();
    // A fixed seed with plain remainders in place of a library distribution gives the same run
    // everywhere, as the standard fixes the output of this generator. Adding or dropping a draw
    // changes all the steps after it.
    std::mt19937 random(35);
    std::map<int, int> invitedBy;  // the test's note of the last invitation each player got
    for (int step = 0; step < 120; ++step) {
        const int actor = int(random() % kPlayers), other = int(random() % kPlayers);
        std::vector<std::string> before;
        // The teams as each player sees them before the command; a difference afterwards means
        // that player has to be told.
        for (int p = 0; p < kPlayers; ++p) before.push_back(TeamOf(hub, Account(p)));
        // Holds the letter expected of a player whose team stays the same: "-", or "I" for the one
        // who is invited in this step.
        std::string invited(kPlayers, '-');
        TeamMessages messages(w);
        std::string what;
        switch (random() % 6) {
            case 0:
                what = "create";
                w.SendRaw<TeamPanelScript>(actor, "CmdCreateTeam", Args());
                break;
            case 1:
                what = "invite " + std::to_string(other);
                w.SendRaw<TeamPanelScript>(actor, "CmdSendInvitation", Args(w.BodyId(other)));
                // An invitation is expected when the actor is in a team, as owner or as member,
                // and names somebody else. Whether the invited player already has a team makes no
                // difference.
                if (!before[actor].empty() && other != actor) {
                    invited[other] = 'I';
                    invitedBy[other] = actor;
                }
                break;
            case 2: {
                // With an invitation on note, three draws in four accept it; otherwise a random
                // account is named, possibly one that never invited. Notes are not removed after
                // use, so a later step may accept a consumed invitation again.
                const bool noted = invitedBy.contains(actor) && random() % 4 != 0;
                const int named = noted ? invitedBy[actor] : other;
                what = "accept " + std::to_string(named);
                w.SendRaw<TeamPanelScript>(actor, "CmdAcceptInvitation", Args(Account(named)));
                break;
            }
            case 3:
                what = "leave";
                w.SendRaw<TeamPanelScript>(actor, "CmdLeaveFromTeam", Args());
                break;
            case 4:
                what = "remove " + std::to_string(other);
                w.SendRaw<TeamPanelScript>(actor, "CmdRemoveFromTeam", Args(Account(other)));
                break;
            default:
                what = "disband";
                w.SendRaw<TeamPanelScript>(actor, "CmdRemoveTeam", Args());
        }
        w.Cluster().Advance(1.1);  // past the one-invitation-a-second budget
        const std::string where =
            "step " + std::to_string(step) + ": " + std::to_string(actor) + " " + what;
        // Run after refused commands as well, as they must leave the teams in order too.
        ExpectTeamInvariants(hub, where);
        std::string expected;
        for (int p = 0; p < kPlayers; ++p) {
            const std::string after = TeamOf(hub, Account(p));
            // An unchanged team leaves the invitation letter or "-", a lost one gives "R", a new
            // or altered one "S". If account2 joins "account0:[account1]", the text changes for
            // all three and the expected letters are "SSS---".
            expected += after == before[p] ? invited[p] : after.empty() ? 'R' : 'S';
        }
        // Stops at the first wrong step and prints the teams as they are, since each later step
        // would build on that state.
        ASSERT_EQ(messages.Since(), expected) << where << "\n" << Teams(hub);
    }
    // Fails if the run ends with neither a team nor a pending invitation.
    EXPECT_FALSE(hub.teamList.empty() && hub.pendingInvitations.empty());  // the run did things
}

// Gives null for an empty reference or an object without a button; the tests click the result
// directly, so there a missing button ends the run.
engine::Button* ButtonAt(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// The member buttons' labels in order, and whether each removes somebody.
std::vector<std::string> MemberButtons(TeamPanelScript& panel, bool& pressable) {
    std::vector<std::string> labels;
    pressable = false;
    for (engine::GameObject* button : panel.membersParent->GetTransform().Children()) {
        // A button marked for destruction can still hang under the parent, where it would add the
        // label of a player who is no longer listed.
        if (button->IsDestroying()) continue;
        labels.push_back(button->Child(0)->GetComponent<engine::Text>()->text);
        // One button with a listener is enough to set the flag.
        pressable |= button->GetComponent<engine::Button>()->onClick.ListenerCount() > 0;
    }
    return labels;
}

// Finds a live button by the nickname it shows, and gives null when nobody of that name is listed.
engine::GameObject* MemberButton(TeamPanelScript& panel, const std::string& nick) {
    for (engine::GameObject* button : panel.membersParent->GetTransform().Children())
        if (!button->IsDestroying() && button->Child(0)->GetComponent<engine::Text>()->text == nick)
            return button;
    return nullptr;
}

// Goes through a team's whole life by way of the panels: create, invite, accept, remove, leave and
// disband, checking the server's teams as well as what each phone shows.
TEST(Teams, ATeamFormedAndEndedFromThePanels) {
    SocialCluster w(3);
    // Switches on each phone's camera and interface before its panel is used.
    for (std::size_t i = 0; i < 3; ++i) w.MakeLocal(i);
    TeamPanelScript& owner = w.Phone<TeamPanelScript>(0);
    TeamPanelScript& first = w.Phone<TeamPanelScript>(1);
    TeamPanelScript& second = w.Phone<TeamPanelScript>(2);
    // Longer than the second that must pass between invitations, so the owner's second one is not
    // held back.
    auto step = [&] { w.Cluster().Advance(1.1); };

    owner.OpenTeamMenu();
    step();
    EXPECT_TRUE(owner.TeamPanel->ActiveSelf());
    EXPECT_TRUE(owner.createTeamBtn->ActiveSelf());
    EXPECT_FALSE(owner.mainPanel->ActiveSelf());
    EXPECT_FALSE(owner.currentTeamInfo);

    ButtonAt(owner.createTeamBtn)->Click();
    step();
    // The checks that follow read through this pointer, so the test stops here if no snapshot
    // came.
    ASSERT_TRUE(owner.currentTeamInfo);
    EXPECT_TRUE(owner.currentTeamInfo->isOwn);
    EXPECT_EQ(owner.ownerText->text, "Player0");
    EXPECT_FALSE(owner.createTeamBtn->ActiveSelf());
    EXPECT_TRUE(owner.removeTeamBtn->ActiveSelf());
    EXPECT_FALSE(owner.leaveTeamBtn->ActiveSelf());

    // The players join one after the other, which also fixes the member order expected below.
    for (std::size_t joining : {1u, 2u}) {
        owner.SendInvitation(w.BodyId(joining));
        step();
        TeamPanelScript& invited = joining == 1 ? first : second;
        EXPECT_TRUE(invited.lastInvitationPanel->ActiveSelf());
        EXPECT_EQ(invited.lastInvitationTeamText->text, "Player0");
        EXPECT_EQ(invited.lastInvitationInfo.AccountId, "account0");
        invited.AcceptInvitation();
        // Checked before the clock advances: the phone clears the invitation itself, without
        // waiting for the server's answer.
        EXPECT_FALSE(invited.lastInvitationPanel->ActiveSelf());
        EXPECT_EQ(invited.lastInvitationInfo.AccountId, "");
        step();
    }
    EXPECT_EQ(Teams(w.Hub()), "account0:[account1,account2]");
    bool pressable = false;
    // The owner is shown in a text of its own and is not among the member buttons.
    EXPECT_EQ(MemberButtons(owner, pressable), (std::vector<std::string>{"Player1", "Player2"}));
    // MemberButtons sets the flag afresh on each call, so it has to be checked before the next
    // one.
    EXPECT_TRUE(pressable);
    // A member's panel lists every member, itself too, and removes nobody; it stays closed.
    EXPECT_EQ(MemberButtons(first, pressable), (std::vector<std::string>{"Player1", "Player2"}));
    EXPECT_FALSE(pressable);
    EXPECT_FALSE(first.TeamPanel->ActiveSelf());
    EXPECT_TRUE(first.leaveTeamBtn->ActiveSelf());
    EXPECT_FALSE(first.removeTeamBtn->ActiveSelf());

    // Pressing a member's button on the owner's panel removes that member.
    MemberButton(owner, "Player2")->GetComponent<engine::Button>()->Click();
    step();
    EXPECT_EQ(Teams(w.Hub()), "account0:[account1]");
    // The removed phone forgets the team, so its panel would no longer show one that it has left.
    EXPECT_FALSE(second.currentTeamInfo);
    EXPECT_FALSE(second.TeamPanel->ActiveSelf());

    // The first member's panel has been closed so far; it is opened here so that the check after
    // leaving shows it being closed.
    first.OpenTeamMenu();
    step();
    ButtonAt(first.leaveTeamBtn)->Click();
    step();
    EXPECT_EQ(Teams(w.Hub()), "account0:[]");
    EXPECT_FALSE(first.TeamPanel->ActiveSelf());
    // The owner's list is rebuilt when a member leaves, and with none left it has no buttons.
    EXPECT_EQ(MemberButtons(owner, pressable), std::vector<std::string>{});

    // Switched on by hand, so that the next check shows RemoveTeamClick closing it, at once and
    // before any answer from the server.
    owner.removeTeamPanel->SetActive(true);
    owner.RemoveTeamClick();
    EXPECT_FALSE(owner.removeTeamPanel->ActiveSelf());
    step();
    EXPECT_TRUE(w.Hub().teamList.empty());
    EXPECT_FALSE(owner.TeamPanel->ActiveSelf());
    EXPECT_FALSE(owner.currentTeamInfo);
}

// Sends the commands straight over the wire, past the panel's own checks, so the refusals seen
// here are the server's.
TEST(Teams, AcceptancesTheServerDidNotOfferChangeNothing) {
    SocialCluster w(4);
    GameMultiplayerManager& hub = w.Hub();
    auto step = [&] { w.Cluster().Advance(1.1); };
    w.SendRaw<TeamPanelScript>(0, "CmdCreateTeam", Args());
    step();
    w.SendRaw<TeamPanelScript>(0, "CmdSendInvitation", Args(w.BodyId(1)));
    step();
    // Args picks the codec by the type of its argument, so the name is passed as a std::string; a
    // bare literal would be taken as a character array.
    w.SendRaw<TeamPanelScript>(1, "CmdAcceptInvitation", Args(std::string("account0")));
    step();
    ASSERT_EQ(Teams(hub), "account0:[account1]");

    // A member's invitation names the member, who owns no team: the hub's line, no change.
    w.SendRaw<TeamPanelScript>(1, "CmdSendInvitation", Args(w.BodyId(2)));
    step();
    // The invitation carries the account of the player who sent it, not that of the team's owner.
    EXPECT_EQ(w.Phone<TeamPanelScript>(2).lastInvitationInfo.AccountId, "account1");
    w.SendRaw<TeamPanelScript>(2, "CmdAcceptInvitation", Args(std::string("account1")));
    step();
    EXPECT_EQ(Lines(w.Server(), "Команда с владельцем account1 не найдена."), 1u);
    EXPECT_EQ(Teams(hub), "account0:[account1]");

    // From here on every new log entry counts, so a refusal that wrote a line would be noticed.
    const std::size_t lines = w.Server().GetLog().Entries().size();
    TeamMessages messages(w);
    // Accepting again what was consumed, what was never sent, and while in a team.
    w.SendRaw<TeamPanelScript>(1, "CmdAcceptInvitation", Args(std::string("account0")));
    w.SendRaw<TeamPanelScript>(3, "CmdAcceptInvitation", Args(std::string("account0")));
    step();
    // Account3 needs a team of its own before it can invite anyone.
    w.SendRaw<TeamPanelScript>(3, "CmdCreateTeam", Args());
    step();
    w.SendRaw<TeamPanelScript>(3, "CmdSendInvitation", Args(w.BodyId(0)));
    step();
    // This invitation is real, but account0 already owns a team, so neither accepting it nor
    // creating another may change anything.
    w.SendRaw<TeamPanelScript>(0, "CmdAcceptInvitation", Args(std::string("account3")));
    w.SendRaw<TeamPanelScript>(0, "CmdCreateTeam", Args());
    step();
    EXPECT_EQ(Teams(hub), "account0:[account1];account3:[]");
    // Account0 got just the invitation, account1 and account2 nothing, and account3 the snapshot
    // of its new team. A refused command sends no message.
    EXPECT_EQ(messages.Since(), "I--S");  // the invitation and account3's new team
    EXPECT_EQ(w.Server().GetLog().Entries().size(), lines + 1);  // account3's team
    // The refused acceptance does not use up the invitation, which stays pending.
    EXPECT_EQ(hub.pendingInvitations.at("account0"), "account3");
}

}  // namespace
}  // namespace game::test
