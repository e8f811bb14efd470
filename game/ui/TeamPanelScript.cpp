/*
 * Lets players create, leave and remove teams and invite one another, with the server deciding and
 * the owning client displaying. A button sends a command; on the server the command checks the
 * caller's own record and passes the work to TeamOperations. Team state returns as a snapshot
 * through a target call, and ShowTeam rebuilds the panel from it. Invitations wait in a table
 * shared through TeamOperations until the invited player accepts. The client keeps only the last
 * snapshot and the last invitation.
 */
#include "game/ui/TeamPanelScript.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/TeamInfo.hpp"
#include "game/core/TeamOperations.hpp"
#include "game/player/Indicators.hpp"
#include "game/ui/EnemyNameTag.hpp"

namespace game {

namespace {
// A team operation takes a few taps; the snapshot is asked for when the panel opens.
constexpr engine::CallBudget kTeamAction = engine::CallBudget::Calls(3, 6);
// Longest account id a removal names (ids are far shorter).
constexpr std::size_t kMaxAccountIdBytes = 128;

// Fills `out` from a child path: with the object itself when T is GameObject, otherwise with the T
// component on that child.
template <class T>
void Resolve(engine::GameObject& self, const std::string& path, engine::Ref<T>& out) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
        out = self.FindChild(path);
    else
        out = self.FindChildComponent<T>(path);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

void WireButton(const engine::Ref<engine::GameObject>& object, std::function<void()> action) {
    // The Button must sit on the object itself. If either is absent, the action is dropped and the
    // control stays unwired.
    engine::GameObject* target = object.Get();
    auto* button = target ? target->GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick.AddListener(std::move(action));
}
}  // namespace

// The commands and target calls that this class sends are registered here, the commands with a
// call budget. A new one belongs in this list too.
TeamPanelScript::TeamPanelScript() {
    RegisterCommand("CmdCheckMyTeamInfo", &TeamPanelScript::CmdCheckMyTeamInfo,
                    engine::CallBudget::Query(3));
    RegisterCommand("CmdCreateTeam", &TeamPanelScript::CmdCreateTeam, kTeamAction);
    RegisterCommand("CmdRemoveTeam", &TeamPanelScript::CmdRemoveTeam, kTeamAction);
    RegisterCommand("CmdLeaveFromTeam", &TeamPanelScript::CmdLeaveFromTeam, kTeamAction);
    RegisterCommand("CmdRemoveFromTeam", &TeamPanelScript::CmdRemoveFromTeam, kTeamAction);
    // One invitation a second per sender.
    RegisterCommand("CmdSendInvitation", &TeamPanelScript::CmdSendInvitation,
                    engine::CallBudget::Calls(1, 1));
    RegisterCommand("CmdAcceptInvitation", &TeamPanelScript::CmdAcceptInvitation, kTeamAction);
    RegisterTargetRpc("TargetSendTeamInfo", &TeamPanelScript::TargetSendTeamInfo);
    RegisterTargetRpc("TargetSendTeamInfo1", &TeamPanelScript::TargetSendTeamInfo1);
    RegisterTargetRpc("TargetSendInvitation", &TeamPanelScript::TargetSendInvitation);
    RegisterTargetRpc("TargetRemoveTeamCallback", &TeamPanelScript::TargetRemoveTeamCallback);
}

void TeamPanelScript::Configure(const engine::FieldReader& fields) {
    // Names the asset that ShowTeam instantiates for each member. The other entries are child
    // paths, which Awake resolves.
    fields.Read("MemberBtnTemplate", MemberBtnTemplate);
    fields.Read("TeamPanel", paths.TeamPanel);
    fields.Read("mainPanel", paths.mainPanel);
    fields.Read("removeTeamPanel", paths.removeTeamPanel);
    fields.Read("createTeamBtn", paths.createTeamBtn);
    fields.Read("removeTeamBtn", paths.removeTeamBtn);
    fields.Read("leaveTeamBtn", paths.leaveTeamBtn);
    fields.Read("ownerText", paths.ownerText);
    fields.Read("membersParent", paths.membersParent);
    fields.Read("lastInvitationPanel", paths.lastInvitationPanel);
    fields.Read("lastInvitationTeamText", paths.lastInvitationTeamText);
    fields.Read("openButton", paths.openButton);
    fields.Read("closeButton", paths.closeButton);
    fields.Read("removeTeamYes", paths.removeTeamYes);
    fields.Read("removeTeamNo", paths.removeTeamNo);
    fields.Read("acceptButton", paths.acceptButton);
    fields.Read("rejectButton", paths.rejectButton);
}

void TeamPanelScript::Awake() {
    engine::GameObject& self = GetGameObject();
    clientInfo = self.GetComponent<ClientInfo>();
    indicators = self.GetComponent<Indicators>();
    Resolve(self, paths.TeamPanel, TeamPanel);
    Resolve(self, paths.mainPanel, mainPanel);
    Resolve(self, paths.removeTeamPanel, removeTeamPanel);
    Resolve(self, paths.createTeamBtn, createTeamBtn);
    Resolve(self, paths.removeTeamBtn, removeTeamBtn);
    Resolve(self, paths.leaveTeamBtn, leaveTeamBtn);
    Resolve(self, paths.ownerText, ownerText);
    Resolve(self, paths.membersParent, membersParent);
    Resolve(self, paths.lastInvitationPanel, lastInvitationPanel);
    Resolve(self, paths.lastInvitationTeamText, lastInvitationTeamText);
    // The click handlers hold this reference and test it on each click, so a click that finds the
    // panel gone does nothing.
    const engine::Ref<TeamPanelScript> panel(this);
    auto bind = [&](const engine::Ref<engine::GameObject>& control,
                    void (TeamPanelScript::*action)()) {
        WireButton(control, [panel, action] {
            if (panel) (panel.Get()->*action)();
        });
    };
    // For controls that are needed only to attach a handler and are not kept in a field.
    auto at = [&](const std::string& path) {
        engine::Ref<engine::GameObject> found;
        Resolve(self, path, found);
        return found;
    };
    WireButton(createTeamBtn, [panel] {
        if (panel) panel->SendCommand(&TeamPanelScript::CmdCreateTeam);
    });
    WireButton(leaveTeamBtn, [panel] {
        if (panel) panel->SendCommand(&TeamPanelScript::CmdLeaveFromTeam);
    });
    // Removing a team takes two steps: this button only opens the confirmation locally, and the
    // command goes out from RemoveTeamClick.
    WireButton(removeTeamBtn, [panel] {
        if (panel) SetActive(panel->removeTeamPanel, true);
    });
    WireButton(at(paths.removeTeamNo), [panel] {
        if (panel) SetActive(panel->removeTeamPanel, false);
    });
    bind(at(paths.removeTeamYes), &TeamPanelScript::RemoveTeamClick);
    bind(at(paths.openButton), &TeamPanelScript::OpenTeamMenu);
    bind(at(paths.closeButton), &TeamPanelScript::CloseTeamMenu);
    bind(at(paths.acceptButton), &TeamPanelScript::AcceptInvitation);
    bind(at(paths.rejectButton), &TeamPanelScript::RejectInvitation);
}

// --- server ---

std::shared_ptr<PlayerInfo> TeamPanelScript::ActingRecord() const {
    // Finds the record of the player who owns this panel, or null when the records, the indicators
    // or a matching account are absent. The commands that change a team stop on null, so the
    // caller's identity comes from the server's own state and never from a command argument.
    const PlayerRecords* records = PlayerRecords::Of(GetWorld());
    const Indicators* vitals = indicators.Get();
    if (!records || !vitals) return nullptr;
    std::shared_ptr<PlayerInfo> record = records->ByIndex(vitals->myIndexInPlayersList);
    // The index and the account were both set at the spawn for the bound account.
    return record && record->accountId == ActingAccount() ? record : nullptr;
}

const std::string& TeamPanelScript::ActingAccount() const {
    // The function returns a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    const ClientInfo* info = clientInfo.Get();
    return info ? info->PlayerId : none;
}

// Builds the team view for the acting player. The result is never null: without a team it has an
// empty owner, and `haveTeam` is false. Because activeTeam is a weak reference, a team that no
// longer exists reads the same as having none.
std::shared_ptr<TeamInfoClient> TeamPanelScript::Snapshot(bool& haveTeam) const {
    auto snapshot = std::make_shared<TeamInfoClient>();
    snapshot->owner = std::string();
    const std::shared_ptr<PlayerInfo> record = ActingRecord();
    const std::shared_ptr<TeamInfo> team = record ? record->activeTeam.lock() : nullptr;
    haveTeam = static_cast<bool>(team);
    if (!team) return snapshot;
    snapshot->owner = team->owner;
    snapshot->ownerNick = team->ownerPlayerInfo ? team->ownerPlayerInfo->nickName : std::string();
    snapshot->isOwn = team->owner.value_or("") == ActingAccount();
    auto& members = *snapshot->members;
    for (const auto& member : team->members)
        members.push_back(
            std::make_shared<MemberInfo>(MemberInfo{member->accountId, member->nickName}));
    return snapshot;
}

// Sends the snapshot in the form that also opens the panel on the client. SyncTeamInfo1 differs
// only in its target call, which refreshes the contents and leaves the panel's visibility alone.
void TeamPanelScript::SyncTeamInfo() {
    if (!engine::RoleGuard::Server(GetWorld(), "void TeamPanelScript::SyncTeamInfo()")) return;
    if (OwnerConnection() == engine::kNoConnection) return;
    bool haveTeam = false;
    std::shared_ptr<TeamInfoClient> snapshot = Snapshot(haveTeam);
    SendTarget(&TeamPanelScript::TargetSendTeamInfo, haveTeam, snapshot);
}

void TeamPanelScript::SyncTeamInfo1() {
    if (!engine::RoleGuard::Server(GetWorld(), "void TeamPanelScript::SyncTeamInfo1()")) return;
    if (OwnerConnection() == engine::kNoConnection) return;
    bool haveTeam = false;
    std::shared_ptr<TeamInfoClient> snapshot = Snapshot(haveTeam);
    SendTarget(&TeamPanelScript::TargetSendTeamInfo1, haveTeam, snapshot);
}

void TeamPanelScript::CreateTeamCallback(const PlayerInfo& item) {
    if (!engine::RoleGuard::Server(GetWorld(),
                                   "void TeamPanelScript::CreateTeamCallback(PlayerInfo)"))
        return;
    const std::shared_ptr<TeamInfo> team = item.activeTeam.lock();
    if (!team || OwnerConnection() == engine::kNoConnection) return;
    // Built from `item` directly instead of through Snapshot: the player who has just created the
    // team is its owner, so isOwn is true and the nickname is at hand. No members are added.
    auto snapshot = std::make_shared<TeamInfoClient>();
    snapshot->owner = team->owner;
    snapshot->ownerNick = item.nickName;
    snapshot->isOwn = true;
    SendTarget(&TeamPanelScript::TargetSendTeamInfo, true, snapshot);
}

void TeamPanelScript::RemoveTeamCallback() {
    if (!engine::RoleGuard::Server(GetWorld(), "void TeamPanelScript::RemoveTeamCallback()"))
        return;
    if (OwnerConnection() == engine::kNoConnection) return;
    SendTarget(&TeamPanelScript::TargetRemoveTeamCallback);
}

void TeamPanelScript::CmdCheckMyTeamInfo() {
    // The reply is what opens the panel, so after OpenTeamMenu nothing appears until the server
    // has answered.
    SyncTeamInfo();
}

void TeamPanelScript::CmdCreateTeam() {
    const std::shared_ptr<PlayerInfo> record = ActingRecord();
    TeamOperations* teams = TeamOperations::Of(GetWorld());
    // A player who is still in a team cannot create another.
    if (!record || !teams || !record->activeTeam.expired()) return;
    teams->CreateTeam(ActingAccount());
}

void TeamPanelScript::CmdRemoveTeam() {
    TeamOperations* teams = TeamOperations::Of(GetWorld());
    if (!ActingRecord() || !teams) return;
    // The caller's own account is the only one passed on, so a client cannot name somebody else's
    // team.
    teams->RemoveTeam(ActingAccount());
}

void TeamPanelScript::CmdLeaveFromTeam() {
    const std::shared_ptr<PlayerInfo> record = ActingRecord();
    const std::shared_ptr<TeamInfo> team = record ? record->activeTeam.lock() : nullptr;
    TeamOperations* teams = TeamOperations::Of(GetWorld());
    if (!team || !teams) return;
    // The first argument is the team's owner and the second the member to remove. Here the owner
    // is read from the caller's team, and the caller is the one who goes.
    teams->RemoveMember(team->owner.value_or(""), ActingAccount());
}

void TeamPanelScript::CmdRemoveFromTeam(const std::string& accountId) {
    TeamOperations* teams = TeamOperations::Of(GetWorld());
    // The id is text chosen by the client, so its length is limited before it is passed on.
    if (!ActingRecord() || !teams || accountId.size() > kMaxAccountIdBytes) return;
    // The caller stands in the owner's place, so the request is made against the caller's own
    // team, whatever id was sent.
    teams->RemoveMember(ActingAccount(), accountId);
}

void TeamPanelScript::CmdSendInvitation(std::uint32_t targetNetId) {
    const std::shared_ptr<PlayerInfo> record = ActingRecord();
    TeamOperations* teams = TeamOperations::Of(GetWorld());
    // Only a player who is in a team can invite.
    if (!record || !teams || record->activeTeam.expired()) return;
    engine::NetworkIdentity* target = engine::NetworkServer::Of(GetWorld()).Find(targetNetId);
    auto* targetPanel = target ? target->GetGameObject().GetComponent<TeamPanelScript>() : nullptr;
    // Rules out unknown objects, objects without a panel, the sender itself and players with no
    // valid record.
    if (!targetPanel || targetPanel == this || !targetPanel->ActingRecord()) return;
    // Measured between the positions the server holds, so the client's view of the distance plays
    // no part.
    const float distance =
        glm::length(target->GetTransform().Position() - GetGameObject().GetTransform().Position());
    if (distance > InvitationReach) return;
    if (targetPanel->OwnerConnection() == engine::kNoConnection) return;
    // Keyed by the invited account, with the inviter as the value, so each player has one open
    // invitation. If A invites B and then C does, the entry for B holds C, and accepting A's is
    // refused. The entry is written before the message goes out because CmdAcceptInvitation checks
    // against it.
    teams->PendingInvitations()[targetPanel->ActingAccount()] = ActingAccount();
    targetPanel->SendTarget(
        &TeamPanelScript::TargetSendInvitation,
        std::make_shared<MemberInfo>(MemberInfo{ActingAccount(), record->nickName}));
}

void TeamPanelScript::CmdAcceptInvitation(const std::string& targetTeam) {
    const std::shared_ptr<PlayerInfo> record = ActingRecord();
    TeamOperations* teams = TeamOperations::Of(GetWorld());
    if (!record || !teams || !record->activeTeam.expired()) return;
    auto& pending = teams->PendingInvitations();
    const auto entry = pending.find(ActingAccount());
    // `targetTeam` is the inviter's account id as the client returns it, and it must equal the
    // stored one. An invitation that was never made, or has been replaced, is ignored.
    if (entry == pending.end() || entry->second != targetTeam) return;
    // Erased before joining, so one invitation can be accepted only once. `targetTeam` is separate
    // from the entry and stays valid afterwards.
    pending.erase(entry);
    teams->AddMember(targetTeam, record);
}

// --- owning phone ---

void TeamPanelScript::TargetSendTeamInfo(bool haveTeam,
                                         const std::shared_ptr<TeamInfoClient>& teamInfo) {
    // The contents are filled in before the panel becomes visible.
    ShowTeam(haveTeam, teamInfo);
    SetActive(TeamPanel, true);
}

void TeamPanelScript::TargetSendTeamInfo1(bool haveTeam,
                                          const std::shared_ptr<TeamInfoClient>& teamInfo) {
    ShowTeam(haveTeam, teamInfo);
}

void TeamPanelScript::ShowTeam(bool haveTeam, const std::shared_ptr<TeamInfoClient>& teamInfo) {
    // A snapshot without its record reads as no team.
    if (!teamInfo) haveTeam = false;
    // Set ahead of ReSyncNameTags, so a tag that consults it while refreshing sees the new team.
    currentTeamInfo = haveTeam ? teamInfo : nullptr;
    ReSyncNameTags();
    // The old buttons go first, even when there is no team to show; otherwise each snapshot would
    // add to the previous list.
    DestroyMemberButtons();
    SetActive(createTeamBtn, !haveTeam);
    // Owners see remove, other members see leave, and players without a team see create. Testing
    // haveTeam first also keeps a null teamInfo from being read.
    SetActive(removeTeamBtn, haveTeam && teamInfo->isOwn);
    SetActive(leaveTeamBtn, haveTeam && !teamInfo->isOwn);
    SetActive(mainPanel, haveTeam);
    if (!haveTeam) return;
    if (engine::Text* owner = ownerText.Get()) owner->text = teamInfo->ownerNick.value_or("");
    engine::GameObject* parent = membersParent.Get();
    if (!parent || !teamInfo->members) return;
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    for (const auto& member : *teamInfo->members) {
        if (!member) continue;  // a missing member is skipped
        engine::GameObject* button = assets.Instantiate(MemberBtnTemplate, parent);
        // All members use the same template, so if it cannot be instantiated once, the rest are
        // not tried.
        if (!button) return;
        // The name goes into a Text on the button's first child. A template built otherwise still
        // yields a button, but without a name.
        if (button->ChildCount() > 0)
            if (auto* label = button->GetTransform().Children()[0]->GetComponent<engine::Text>())
                label->text = member->NickName.value_or("");
        auto* press = button->GetComponent<engine::Button>();
        // Only the owner's buttons get the removal handler. For other members the list is for
        // display.
        if (!press || !teamInfo->isOwn) continue;
        press->onClick.RemoveAllListeners();
        // The handler keeps its own copy of the id, so it does not depend on the snapshot staying
        // alive.
        const std::string accountId = member->AccountId.value_or("");
        press->onClick.AddListener([panel = engine::Ref<TeamPanelScript>(this), accountId] {
            if (panel) panel->SendCommand(&TeamPanelScript::CmdRemoveFromTeam, accountId);
        });
    }
}

void TeamPanelScript::TargetSendInvitation(const std::shared_ptr<MemberInfo>& teamInfo) {
    if (!teamInfo) return;  // an invitation without its record is dropped
    // A later invitation replaces an earlier one, just as it does in the server's table.
    lastInvitationInfo = *teamInfo;
    if (engine::Text* text = lastInvitationTeamText.Get())
        text->text = teamInfo->NickName.value_or("");
    SetActive(lastInvitationPanel, true);
}

void TeamPanelScript::TargetRemoveTeamCallback() {
    // Closing clears currentTeamInfo, so the name tags are refreshed after it and not before.
    CloseTeamMenu();
    ReSyncNameTags();
}

void TeamPanelScript::OpenTeamMenu() {
    SendCommand(&TeamPanelScript::CmdCheckMyTeamInfo);
}

void TeamPanelScript::CloseTeamMenu() {
    // The next snapshot from the server fills this again.
    currentTeamInfo = nullptr;
    SetActive(TeamPanel, false);
    DestroyMemberButtons();
}

void TeamPanelScript::RemoveTeamClick() {
    SetActive(removeTeamPanel, false);
    SendCommand(&TeamPanelScript::CmdRemoveTeam);
}

void TeamPanelScript::AcceptInvitation() {
    // The command has to be sent first, because RejectInvitation clears the account id it carries.
    SendCommand(&TeamPanelScript::CmdAcceptInvitation, lastInvitationInfo.AccountId.value_or(""));
    RejectInvitation();
}

void TeamPanelScript::RejectInvitation() {
    // Rejecting is local: it resets the stored invitation and hides its panel without telling the
    // server.
    lastInvitationInfo = MemberInfo{std::string(), std::string()};
    if (engine::Text* text = lastInvitationTeamText.Get()) text->text.clear();
    SetActive(lastInvitationPanel, false);
}

void TeamPanelScript::SendInvitation(std::uint32_t targetNetId) {
    // Only the target's network id is sent; reach and team membership are checked in
    // CmdSendInvitation.
    SendCommand(&TeamPanelScript::CmdSendInvitation, targetNetId);
}

void TeamPanelScript::DestroyMemberButtons() {
    // Everything beneath membersParent is destroyed, so it should hold nothing but member buttons.
    engine::GameObject* parent = membersParent.Get();
    if (!parent) return;
    for (engine::GameObject* child : parent->GetTransform().Children()) GetWorld().Destroy(child);
}

void TeamPanelScript::ReSyncNameTags() {
    for (EnemyNameTag* tag : GetWorld().FindObjectsOfType<EnemyNameTag>(true)) tag->ReSyncNick();
}

}  // namespace game
