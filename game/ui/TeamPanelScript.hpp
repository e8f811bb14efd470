#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/MemberInfo.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/TeamInfoClient.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ClientInfo;
class Indicators;

// The character's panel of teams. On the server it turns its player's commands into the hub's
// team operations and sends that player's snapshots; on the owning phone it shows the team and
// the last invitation. The panel's parts are child paths of the character:
//   {"type": "TeamPanelScript", "MemberBtnTemplate": "TeamMemberButton",
//    "TeamPanel": "PlayerCanvas/TeamPanel", "ownerText": "PlayerCanvas/TeamPanel/Main/Owner", ...}
class TeamPanelScript : public engine::NetworkBehaviour {
public:
    // The body of the invited player stays within the target panel's 7-unit ray, cast from the
    // camera behind the inviter (5 units), with room for latency.
    static constexpr float InvitationReach = 7 + 5 + 3;

    TeamPanelScript();
    void Configure(const engine::FieldReader& fields) override;

    // Server: the acting record and account, both set when the server spawned this character.
    std::shared_ptr<PlayerInfo> ActingRecord() const;
    const std::string& ActingAccount() const;
    // Server: the player's snapshot (null text fields and no members without a team).
    std::shared_ptr<TeamInfoClient> Snapshot(bool& haveTeam) const;
    void SyncTeamInfo();
    void SyncTeamInfo1();
    void CreateTeamCallback(const PlayerInfo& item);
    void RemoveTeamCallback();

    void CmdCheckMyTeamInfo();
    void CmdCreateTeam();
    void CmdRemoveTeam();
    void CmdLeaveFromTeam();
    void CmdRemoveFromTeam(const std::string& accountId);
    void CmdSendInvitation(std::uint32_t targetNetId);
    void CmdAcceptInvitation(const std::string& targetTeam);

    void TargetSendTeamInfo(bool haveTeam, const std::shared_ptr<TeamInfoClient>& teamInfo);
    void TargetSendTeamInfo1(bool haveTeam, const std::shared_ptr<TeamInfoClient>& teamInfo);
    void TargetSendInvitation(const std::shared_ptr<MemberInfo>& teamInfo);
    void TargetRemoveTeamCallback();

    // Controls of the owning phone.
    void OpenTeamMenu();
    void CloseTeamMenu();
    void RemoveTeamClick();
    void AcceptInvitation();
    void RejectInvitation();
    void SendInvitation(std::uint32_t targetNetId);

    std::string MemberBtnTemplate;
    engine::Ref<engine::GameObject> TeamPanel, mainPanel, removeTeamPanel;
    engine::Ref<engine::GameObject> createTeamBtn, removeTeamBtn, leaveTeamBtn;
    engine::Ref<engine::Text> ownerText;
    engine::Ref<engine::GameObject> membersParent;
    engine::Ref<engine::GameObject> lastInvitationPanel;
    engine::Ref<engine::Text> lastInvitationTeamText;
    std::shared_ptr<TeamInfoClient> currentTeamInfo;
    MemberInfo lastInvitationInfo{std::string(), std::string()};
    engine::Ref<ClientInfo> clientInfo;
    engine::Ref<Indicators> indicators;

protected:
    void Awake() override;

private:
    void ShowTeam(bool haveTeam, const std::shared_ptr<TeamInfoClient>& teamInfo);
    void DestroyMemberButtons();
    // Every name tag in the scene re-evaluates its teammate mark.
    void ReSyncNameTags();

    struct Paths {
        std::string TeamPanel, mainPanel, removeTeamPanel, createTeamBtn, removeTeamBtn,
            leaveTeamBtn, ownerText, membersParent, lastInvitationPanel, lastInvitationTeamText;
        // The controls the panel binds: the HUD's team button, close, the disband
        // confirmation's yes and no, the invitation's accept and reject.
        std::string openButton, closeButton, removeTeamYes, removeTeamNo, acceptButton,
            rejectButton;
    } paths;
};

}  // namespace game
