#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/core/InterfaceSlot.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// The server's teams, for the character's team panel: the server hub provides them. Every
// account id here is one the server took from the acting connection's binding.
class TeamOperations : public InterfaceSlot<TeamOperations> {
public:
    virtual ~TeamOperations() = default;
    virtual void CreateTeam(const std::string& owner) = 0;
    virtual void AddMember(const std::string& owner, const std::shared_ptr<PlayerInfo>& member) = 0;
    virtual void RemoveMember(const std::string& owner, const std::string& accountId) = 0;
    virtual void RemoveTeam(const std::string& owner) = 0;
    // Invited account id -> the account named in the last invitation sent to it.
    virtual std::map<std::string, std::string>& PendingInvitations() = 0;
};

}  // namespace game
