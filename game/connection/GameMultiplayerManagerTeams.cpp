// The hub's teams: in server memory only, each operation one Russian line on the console.
#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/ui/TeamPanelScript.hpp"

namespace game {

namespace {
// The team panel of the record's character; null when it has none (dead, or never spawned).
TeamPanelScript* PanelOf(const PlayerInfo& record) {
    engine::GameObject* character = record.playerCharacterObject.Get();
    // A body already being destroyed can still be reached through the reference; it counts as no
    // character.
    if (!character || character->IsDestroying()) return nullptr;
    return character->GetComponent<TeamPanelScript>();
}

// Owner ids, account ids and nicknames all pass through here before they become part of a console
// or log line.
std::string Peer(const std::string& text) {
    return engine::Log::PeerText(text);
}
}  // namespace

void GameMultiplayerManager::TeamLine(const std::string& line) {
    // The operator's console reads team changes on standard output; the log keeps them too.
    std::fprintf(stdout, "%s\n", line.c_str());
    // Standard output may be block-buffered when it is piped, and the line would then reach its
    // reader late.
    std::fflush(stdout);
    GetWorld().GetLog().Info(line);
}

// Owners are unique because CreateTeam refuses a second team for the same one, so the first match
// is enough. The shared pointer keeps the team alive for the caller even if it leaves teamList
// meanwhile.
std::shared_ptr<TeamInfo> GameMultiplayerManager::FindTeam(const std::string& owner) const {
    for (const auto& team : teamList)
        if (team->owner == owner) return team;
    return nullptr;
}

// An owner without a player record still gets a team, but with no ownerPlayerInfo; the later
// operations therefore test that pointer before they look for the owner's panel.
void GameMultiplayerManager::CreateTeam(const std::string& owner) {
    if (!engine::RoleGuard::Server(GetWorld(), "void GameMultiplayerManager::CreateTeam(string)"))
        return;
    if (FindTeam(owner)) {
        TeamLine("Команда с владельцем " + Peer(owner) + " уже существует.");
        return;
    }
    auto team = std::make_shared<TeamInfo>();
    team->owner = owner;
    teamList.push_back(team);
    const std::shared_ptr<PlayerInfo> record = ByAccountId(owner);
    // Record and team are linked both ways before the panel callback below, which is handed this
    // record.
    if (record) {
        record->activeTeam = team;
        team->ownerPlayerInfo = record;
    }
    TeamLine("Команда с владельцем " + Peer(owner) + " создана.");
    if (TeamPanelScript* panel = record ? PanelOf(*record) : nullptr)
        panel->CreateTeamCallback(*record);
}

void GameMultiplayerManager::AddMember(const std::string& owner,
                                       const std::shared_ptr<PlayerInfo>& member) {
    if (!engine::RoleGuard::Server(GetWorld(),
                                   "void GameMultiplayerManager::AddMember(string, PlayerInfo)"))
        return;
    const std::shared_ptr<TeamInfo> team = FindTeam(owner);
    if (!team) {
        TeamLine("Команда с владельцем " + Peer(owner) + " не найдена.");
        return;
    }
    // Tested after the team lookup, so a missing team is reported even when the member is null; a
    // null member alone is dropped without a line.
    if (!member) return;
    // Compares account ids, not pointers, so two record objects of one account count as the same
    // member.
    const bool listed = std::any_of(team->members.begin(), team->members.end(), [&](auto& entry) {
        return entry->accountId == member->accountId;
    });
    if (listed) {
        TeamLine("Игрок " + Peer(member->nickName) + " уже состоит в команде " + Peer(owner) + ".");
        return;
    }
    // The list and the member's activeTeam change before any panel syncs, so the panels are told
    // of a finished change. The newcomer is already in the list and gets its sync from the loop
    // below.
    team->members.push_back(member);
    member->activeTeam = team;
    TeamLine("Игрок " + Peer(member->nickName) + " добавлен в команду " + Peer(owner) + ".");
    if (TeamPanelScript* panel = team->ownerPlayerInfo ? PanelOf(*team->ownerPlayerInfo) : nullptr)
        panel->SyncTeamInfo1();
    for (const auto& entry : team->members)
        if (TeamPanelScript* panel = PanelOf(*entry)) panel->SyncTeamInfo1();
}

void GameMultiplayerManager::RemoveMember(const std::string& owner, const std::string& accountId) {
    if (!engine::RoleGuard::Server(GetWorld(),
                                   "void GameMultiplayerManager::RemoveMember(string, string)"))
        return;
    const std::shared_ptr<TeamInfo> team = FindTeam(owner);
    if (!team) {
        TeamLine("Команда с владельцем " + Peer(owner) + " не найдена.");
        return;
    }
    const auto found = std::find_if(team->members.begin(), team->members.end(),
                                    [&](auto& entry) { return entry->accountId == accountId; });
    if (found == team->members.end()) {
        TeamLine("Игрок с accountId " + Peer(accountId) + " не найден в команде " + Peer(owner) +
                 ".");
        return;
    }
    // Holds its own reference to the record: erase invalidates the iterator, and the record is
    // still needed for the console line and the panel.
    const std::shared_ptr<PlayerInfo> removed = *found;
    removed->activeTeam.reset();
    team->members.erase(found);
    TeamLine("Игрок " + Peer(removed->nickName) + " удален из команды " + Peer(owner) + ".");
    if (TeamPanelScript* panel = team->ownerPlayerInfo ? PanelOf(*team->ownerPlayerInfo) : nullptr)
        panel->SyncTeamInfo1();
    // The removed player is no longer in the list, so the loop below misses it; it gets the
    // removal callback here, while the owner and the remaining members get a sync.
    if (TeamPanelScript* panel = PanelOf(*removed)) panel->RemoveTeamCallback();
    for (const auto& entry : team->members)
        if (TeamPanelScript* panel = PanelOf(*entry)) panel->SyncTeamInfo1();
}

void GameMultiplayerManager::RemoveTeam(const std::string& owner) {
    if (!engine::RoleGuard::Server(GetWorld(), "void GameMultiplayerManager::RemoveTeam(string)"))
        return;
    const std::shared_ptr<TeamInfo> team = FindTeam(owner);
    if (!team) {
        TeamLine("Команда с владельцем " + Peer(owner) + " не найдена.");
        return;
    }
    // The owner is kept apart from the members, so both are gathered here. Walking a copy also
    // keeps the loop valid if the member list changes during a callback.
    std::vector<std::shared_ptr<PlayerInfo>> everyone;
    if (team->ownerPlayerInfo) everyone.push_back(team->ownerPlayerInfo);
    everyone.insert(everyone.end(), team->members.begin(), team->members.end());
    for (const auto& record : everyone) {
        record->activeTeam.reset();
        if (TeamPanelScript* panel = PanelOf(*record)) panel->RemoveTeamCallback();
    }
    // Done after the callbacks, so FindTeam still finds the team while they run. The local pointer
    // keeps it alive past the erase.
    std::erase(teamList, team);
    TeamLine("Команда с владельцем " + Peer(owner) + " удалена.");
}

// The result points into the team itself, so it must not be kept: RemoveTeam can free the list,
// and AddMember or RemoveMember can invalidate iterators and element references into it.
const std::vector<std::shared_ptr<PlayerInfo>>* GameMultiplayerManager::GetMembers(
    const std::string& owner) {
    const std::shared_ptr<TeamInfo> team = FindTeam(owner);
    if (!team) {
        TeamLine("Команда с владельцем " + Peer(owner) + " не найдена.");
        return nullptr;
    }
    return &team->members;
}

}  // namespace game
