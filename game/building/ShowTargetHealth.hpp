#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class ClientInfo;
class CodeLockEntering;
class CraftManager;
class InventoryManager;
class InventorySync;
class QuickslotInventory;
class UIParts;

// The target panel. On the owner's phone, each physics step, it looks at what sits under the
// crosshair and shows its health, a bush's gather button, another player's nickname with the
// team invitation, or a door's panel with its code-lock buttons and the keypad; what the phone
// does not hold it asks of the server. On the server it answers those requests and carries out
// the door and code-lock commands for the sender's bound account.
class ShowTargetHealth : public engine::NetworkBehaviour {
public:
    static constexpr float ReachDistance = 7;
    // The camera's offset behind the character, the trailing server copy and the object's size.
    static constexpr float ReachSlack = 4;
    static constexpr int WrongCodeDamage = 20;
    static constexpr double CodeAttemptSeconds = 1;
    static constexpr std::string_view CodeLockCause = "CodeLock";
    static constexpr std::string_view CodeLockItemName = "Code Lock";
    static constexpr int CodeLockItemId = 13;
    static constexpr std::string_view HammerModel = "BuildingHammer";
    static constexpr std::string_view IsOpened = DoorInfo::IsOpened;
    static constexpr engine::Layers::Mask DefaultTargetLayers =
        engine::Layers::Bit(engine::Layers::Default) | engine::Layers::Bit(engine::Layers::Player) |
        engine::Layers::Bit(engine::Layers::PlacementObject) |
        engine::Layers::Bit(engine::Layers::Block) |
        engine::Layers::Bit(engine::Layers::BoxWithLoot) |
        engine::Layers::Bit(engine::Layers::Bush) | engine::Layers::Bit(engine::Layers::Trees) |
        engine::Layers::Bit(engine::Layers::DoorFrame);

    ShowTargetHealth();
    // Authored fields: "allTargetLayerMask", "panelCanvas" (child path), "panelTemplates" (made
    // in that canvas on phones), and child paths "targetHealthPanel", "targetGetherPanel",
    // "DoorPanel", "addCodeLockBtn", "OpenBtn", "EnterCodeBtn", "RemoveCodeBtn",
    // "CodeLockPanel", "closeCodeLockBtn", "gatherBtn", "InviteToTeamBtn".
    void Configure(const engine::FieldReader& fields) override;

    // Phone: one aiming step (each physics step does one).
    void Aim();
    // Phone buttons.
    void CallGetherBushResource();
    void InvertDoorState();
    void InstallCodeLock();
    void EnteringCode();
    void RemoveCodeLock();
    void InviteButtonClick();
    void CloseCodeLockPanel();
    // Phone: the keypad's four digits.
    void EnterCode(const std::array<std::int32_t, 4>& code);

    // Remote calls, argument order = wire order.
    void CmdTakeBlockInfo(std::uint32_t targetId);
    void TargetSendBlockInfo(std::int32_t blockHp, std::int32_t targetStable);
    void TargetSendDoorInfo(bool canAddLock, bool canOpen, bool canEnterPass, bool canRemoveLock);
    void CmdRequestToTakePlayerNickName(std::uint32_t targetNetId);
    void TargetRequestToTakePlayerNickName(const std::string& nickName);
    void CmdTryGetherBush(std::uint32_t targetBushNetId);
    void CmdSendOpenCloseDoorMethod(std::uint32_t targetDoorNetId);
    void CmdTryToOpenCodeLockPanel(std::uint32_t targetDoorNetId);
    void TargetOpenCodeLockPanel();
    void CmdInstallCodeLock(IntArray code);
    void CmdTryToEnterCode(std::uint32_t targetDoorNetId, IntArray code);
    void CmdTryToRemoveCodeLock(std::uint32_t targetDoorNetId);
    void TargetCloseCodeLockPanel(bool haveError);
    void TargetIncorrectCode();

    engine::Ref<engine::Camera> mainCamera;
    engine::Layers::Mask allTargetLayerMask = DefaultTargetLayers;
    engine::Ref<engine::GameObject> currentTargetObject;  // none when nothing is aimed at
    std::string targetName;                               // the name the health panel shows
    engine::Vec3 startPoint{0}, direction{0};
    engine::Ref<engine::GameObject> targetHealthPanel;
    engine::Ref<UIParts> healthPanelUIParts;
    engine::Ref<engine::GameObject> targetGetherPanel;
    engine::Ref<engine::GameObject> DoorPanel;
    engine::Ref<UIParts> uIParts;
    engine::Ref<engine::GameObject> addCodeLockBtn, OpenBtn, EnterCodeBtn, RemoveCodeBtn;
    engine::Ref<engine::GameObject> CodeLockPanel;
    bool isCreatingCode = false;
    bool isEnteringCode = false;
    engine::Ref<DoorInfo> activeDoorInfo;  // server: the door of the last code-lock request
    engine::Ref<engine::GameObject> InviteToTeamBtn;
    engine::Ref<engine::GameObject> lastPlayerOnScreen;
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<CraftManager> craftManager;
    engine::Ref<ClientInfo> clientInfo;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // Phone.
    void BindPanels();
    void ShowAimed(engine::GameObject& target);
    void ShowHealth(const std::string& name, float fraction);
    void ShowStable(bool shown, int stable = 0);
    bool HoldsItem(int itemId) const;
    bool HammerInHand() const;
    std::uint32_t AimedNetId(std::string_view tag) const;
    // A streamed copy's server id, and the id of the character a part belongs to; 0 for none.
    static std::uint32_t StreamedId(const engine::GameObject& object);
    static std::uint32_t CharacterId(const engine::GameObject& part);
    // Server.
    std::string Account() const;
    bool InReach(const engine::GameObject& target) const;
    // The spawned object with `netId` within reach, or null.
    engine::GameObject* Reachable(std::uint32_t netId) const;
    DoorInfo* ReachableDoor(std::uint32_t netId) const;
    // Whether a code attempt may go ahead now; counts it when it may.
    bool TakeCodeAttempt();
    void RelayCodeLock(DoorInfo& door, bool isOn);

    std::string panelCanvas;
    std::vector<std::string> panelTemplates;
    std::map<std::string, std::string, std::less<>> paths;
    double lastCodeAttempt = -1e9;
};

}  // namespace game
