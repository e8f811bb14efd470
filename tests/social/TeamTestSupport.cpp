/*
 * Turns the hub's teams and the team messages each phone received into short strings that a test
 * compares in one line, and checks that teams and player records point at each other. The message
 * side works by difference: counts are taken when the object is made and again when it is asked,
 * so it has to be made before the operation under test and asked after the cluster has advanced.
 */
#include "tests/social/TeamTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace game::test {

namespace {
// Two members give "account0:[account1,account2]"; a team without an owner id shows "?" in its
// place.
std::string Summary(const TeamInfo& team) {
    std::string text = team.owner.value_or("?") + ":[";
    for (std::size_t i = 0; i < team.members.size(); ++i)
        text += (i ? "," : "") + team.members[i]->accountId;
    return text + "]";
}

// The order matters to Since, which reads the counts by position: the first two are snapshots,
// then the removal, then the invitation.
constexpr const char* kCalls[] = {"TargetSendTeamInfo", "TargetSendTeamInfo1",
                                  "TargetRemoveTeamCallback", "TargetSendInvitation"};
}  // namespace

std::string Teams(const GameMultiplayerManager& hub) {
    std::string text;
    for (std::size_t i = 0; i < hub.teamList.size(); ++i)
        text += (i ? ";" : "") + Summary(*hub.teamList[i]);
    return text;
}

// An unknown account, a record without a team and a team that no longer exists all give "".
std::string TeamOf(const GameMultiplayerManager& hub, const std::string& accountId) {
    const auto record = hub.ByAccountId(accountId);
    const auto team = record ? record->activeTeam.lock() : nullptr;
    return team ? Summary(*team) : "";
}

// Walks from teams to records, then back. The ASSERT leaves only this function, so a caller goes
// on after it fails.
void ExpectTeamInvariants(const GameMultiplayerManager& hub, const std::string& where) {
    std::set<std::string> owners;
    for (const auto& team : hub.teamList) {
        EXPECT_TRUE(owners.insert(team->owner.value_or("")).second) << where;
        ASSERT_TRUE(team->ownerPlayerInfo) << where;
        EXPECT_EQ(team->ownerPlayerInfo->accountId, team->owner) << where;
        EXPECT_EQ(team->ownerPlayerInfo->activeTeam.lock(), team) << where;
        for (const auto& member : team->members) {
            EXPECT_EQ(member->activeTeam.lock(), team) << where;
            EXPECT_NE(member->accountId, team->owner) << where;
        }
    }
    // The way back: a record's team must be in the hub's list and must hold that record as owner
    // or member.
    for (const auto& record : hub.playersInfoList) {
        const auto team = record->activeTeam.lock();
        if (!team) continue;
        EXPECT_NE(std::find(hub.teamList.begin(), hub.teamList.end(), team), hub.teamList.end())
            << where;
        const bool held =
            team->ownerPlayerInfo == record ||
            std::find(team->members.begin(), team->members.end(), record) != team->members.end();
        EXPECT_TRUE(held) << where << ": " << record->accountId;
    }
}

// The baseline is counted through the cluster reference, which is therefore declared and set
// first.
TeamMessages::TeamMessages(SocialCluster& cluster) : cluster(cluster), before(Now()) {}

// One flat list, client by client with four counts each: client 2's removals are at 2 * 4 + 2 =
// 10.
std::vector<std::size_t> TeamMessages::Now() const {
    std::vector<std::size_t> counts;
    for (std::size_t client = 0; client < cluster.Clients(); ++client)
        for (const char* call : kCalls)
            counts.push_back(cluster.Received<TeamPanelScript>(client, call));
    return counts;
}

// The baseline stays as it was, so a second call still counts from construction. Two messages to
// one phone give "?", even when they are of different kinds.
std::string TeamMessages::Since() const {
    const std::vector<std::size_t> now = Now();
    std::string letters;
    constexpr std::size_t kinds = std::size(kCalls);
    for (std::size_t client = 0; client * kinds < now.size(); ++client) {
        std::size_t d[kinds];
        for (std::size_t k = 0; k < kinds; ++k)
            d[k] = now[client * kinds + k] - before[client * kinds + k];
        const std::size_t total = d[0] + d[1] + d[2] + d[3];
        letters += total == 0               ? '-'
                   : total > 1              ? '?'
                   : d[0] == 1 || d[1] == 1 ? 'S'
                   : d[2] == 1              ? 'R'
                                            : 'I';
    }
    return letters;
}

}  // namespace game::test
