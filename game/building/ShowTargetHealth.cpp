// The target panel's set-up: its calls, its authored parts and the panels a phone makes.
#include "game/building/ShowTargetHealth.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/building/CodeLockEntering.hpp"
#include "game/building/UIParts.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {
namespace {

using Self = ShowTargetHealth;
// Sent every physics step while something is aimed: answered ten times a second at most, the
// latest request in between.
constexpr engine::CallBudget kAimQuery = engine::CallBudget::Query(10);
// Buttons: a few presses a second.
constexpr engine::CallBudget kPress = engine::CallBudget::Calls(4, 8);

// Each name is both the authored field and the key under which Configure files its child path.
// BindPanels and Start look paths up by these names, so a name missing here would read as an empty
// path there.
constexpr const char* kPanelPaths[] = {
    "targetHealthPanel", "targetGetherPanel", "DoorPanel",       "addCodeLockBtn",
    "OpenBtn",           "EnterCodeBtn",      "RemoveCodeBtn",   "CodeLockPanel",
    "closeCodeLockBtn",  "gatherBtn",         "InviteToTeamBtn",
};

}  // namespace

ShowTargetHealth::ShowTargetHealth() {
    // Each command has a call budget, while the target calls, which the server sends, are
    // registered without one. The two lookups made while aiming use kAimQuery and the button
    // commands kPress.
    RegisterCommand("CmdTakeBlockInfo", &Self::CmdTakeBlockInfo, kAimQuery);
    RegisterTargetRpc("TargetSendBlockInfo", &Self::TargetSendBlockInfo);
    RegisterTargetRpc("TargetSendDoorInfo", &Self::TargetSendDoorInfo);
    RegisterCommand("CmdRequestToTakePlayerNickName", &Self::CmdRequestToTakePlayerNickName,
                    kAimQuery);
    RegisterTargetRpc("TargetRequestToTakePlayerNickName",
                      &Self::TargetRequestToTakePlayerNickName);
    RegisterCommand("CmdTryGetherBush", &Self::CmdTryGetherBush, kPress);
    RegisterCommand("CmdSendOpenCloseDoorMethod", &Self::CmdSendOpenCloseDoorMethod, kPress);
    RegisterCommand("CmdTryToOpenCodeLockPanel", &Self::CmdTryToOpenCodeLockPanel, kPress);
    RegisterTargetRpc("TargetOpenCodeLockPanel", &Self::TargetOpenCodeLockPanel);
    RegisterCommand("CmdInstallCodeLock", &Self::CmdInstallCodeLock, kPress);
    RegisterCommand("CmdTryToEnterCode", &Self::CmdTryToEnterCode, kPress);
    RegisterCommand("CmdTryToRemoveCodeLock", &Self::CmdTryToRemoveCodeLock, kPress);
    RegisterTargetRpc("TargetCloseCodeLockPanel", &Self::TargetCloseCodeLockPanel);
    RegisterTargetRpc("TargetIncorrectCode", &Self::TargetIncorrectCode);
}

void ShowTargetHealth::Configure(const engine::FieldReader& fields) {
    fields.Read("allTargetLayerMask", allTargetLayerMask);
    fields.Read("panelCanvas", panelCanvas);
    fields.Read("panelTemplates", panelTemplates);
    // Only the paths are stored now; the panels they lead to may not exist until Awake makes them,
    // so the lookups wait for Awake and Start.
    for (const char* name : kPanelPaths) fields.Read(name, paths[name]);
}

void ShowTargetHealth::Awake() {
    engine::GameObject& self = GetGameObject();
    inventoryManager = self.GetComponent<InventoryManager>();
    craftManager = self.GetComponent<CraftManager>();
    clientInfo = self.GetComponent<ClientInfo>();
    // The panels are drawn only on phones; the server's characters carry none of them.
    engine::GameObject* canvas = self.FindChild(panelCanvas);
    // A process that runs the server makes no panels, even if it also has a local player, and
    // Start skips its buttons by the same test.
    if (canvas && !GetWorld().ServerActive())
        for (const std::string& key : panelTemplates)
            engine::Assets::Of(GetWorld()).Instantiate(key, canvas);
    // Has to follow the loop above, because the paths may lead into panels that were only just
    // made.
    BindPanels();
}

void ShowTargetHealth::BindPanels() {
    const engine::GameObject& self = GetGameObject();
    // The same path is bound twice, once to the panel object and once to its UIParts component, as
    // DoorPanel is below.
    ui::Bind(self, paths["targetHealthPanel"], targetHealthPanel);
    ui::Bind(self, paths["targetHealthPanel"], healthPanelUIParts);
    ui::Bind(self, paths["targetGetherPanel"], targetGetherPanel);
    ui::Bind(self, paths["DoorPanel"], DoorPanel);
    ui::Bind(self, paths["DoorPanel"], uIParts);
    ui::Bind(self, paths["addCodeLockBtn"], addCodeLockBtn);
    ui::Bind(self, paths["OpenBtn"], OpenBtn);
    ui::Bind(self, paths["EnterCodeBtn"], EnterCodeBtn);
    ui::Bind(self, paths["RemoveCodeBtn"], RemoveCodeBtn);
    ui::Bind(self, paths["CodeLockPanel"], CodeLockPanel);
    ui::Bind(self, paths["InviteToTeamBtn"], InviteToTeamBtn);
    // Each panel's UIParts binds its own parts only after the panel itself is found; a missing
    // panel is passed over.
    for (engine::GameObject* panel :
         {targetHealthPanel.Get(), targetGetherPanel.Get(), DoorPanel.Get()})
        if (auto* parts = panel ? panel->GetComponent<UIParts>() : nullptr) parts->Bind();
    if (engine::GameObject* keypad = CodeLockPanel.Get())
        if (auto* entering = keypad->GetComponent<CodeLockEntering>()) {
            entering->Bind();
            entering->showTargetHealth = this;
        }
}

void ShowTargetHealth::Start() {
    if (GetWorld().ServerActive()) return;
    engine::GameObject& self = GetGameObject();
    // Pairs a path name with the method its button calls. gatherBtn and closeCodeLockBtn are
    // looked up only here, as no field holds them.
    const std::pair<const char*, void (Self::*)()> buttons[] = {
        {"gatherBtn", &Self::CallGetherBushResource},
        {"OpenBtn", &Self::InvertDoorState},
        {"addCodeLockBtn", &Self::InstallCodeLock},
        {"EnterCodeBtn", &Self::EnteringCode},
        {"RemoveCodeBtn", &Self::RemoveCodeLock},
        {"InviteToTeamBtn", &Self::InviteButtonClick},
        {"closeCodeLockBtn", &Self::CloseCodeLockPanel},
    };
    // A button without an authored path gets no handler, and each handler keeps its own copy of
    // the method pointer.
    for (const auto& [name, action] : buttons)
        if (!paths[name].empty())
            ui::OnClick(self.FindChild(paths[name]), [this, action] { (this->*action)(); });
    // The camera is found by a fixed child name rather than an authored path, and mainCamera stays
    // unset when there is no such child.
    if (engine::GameObject* camera = self.FindChild("PlayerCamera"))
        mainCamera = camera->GetComponent<engine::Camera>();
}

void ShowTargetHealth::FixedUpdate() {
    // Other players' characters on this phone also reach this step, but only the owned one aims.
    if (IsClient() && IsOwned()) Aim();
}

}  // namespace game
