#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/connection/GameMultiplayerManager.hpp"
#include "tests/social/SocialCluster.hpp"

namespace game::test {

// The teams as "owner:[member,member];owner:[]" in list order.
std::string Teams(const GameMultiplayerManager& hub);
// The team of that account as above; "" without one.
std::string TeamOf(const GameMultiplayerManager& hub, const std::string& accountId);
// Fails the test where the hub's teams break their rules: one team per owner, each owner and
// member pointing at its team, no owner among the members, no record pointing at a team that
// does not hold it.
void ExpectTeamInvariants(const GameMultiplayerManager& hub, const std::string& where);

// What each phone's wire delivered of the team panel's messages, one letter per phone: "S" one
// snapshot, "R" one removal, "I" one invitation, "-" nothing, "?" anything else.
struct TeamMessages {
    explicit TeamMessages(SocialCluster& cluster);
    std::string Since() const;

private:
    std::vector<std::size_t> Now() const;
    SocialCluster& cluster;
    std::vector<std::size_t> before;
};

}  // namespace game::test
