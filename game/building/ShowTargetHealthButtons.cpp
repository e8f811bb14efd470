// The target panel's buttons and keypad on the owner's phone.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/building/CodeLockEntering.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/TeamInvitation.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/UiBinding.hpp"
#include "game/world/nodes/ResourceBush.hpp"

namespace game {

// Returns 0 for no target, another tag or a target without an identity. Callers test the id in
// their if statement, so in all three cases no command goes out.
std::uint32_t ShowTargetHealth::AimedNetId(std::string_view tag) const {
    const engine::GameObject* target = currentTargetObject.Get();
    return target && target->CompareTag(tag) ? StreamedId(*target) : 0;
}

void ShowTargetHealth::CallGetherBushResource() {
    const engine::GameObject* target = currentTargetObject.Get();
    if (target && target->GetComponent<ResourceBush>())
        SendCommand(&ShowTargetHealth::CmdTryGetherBush, StreamedId(*target));
}

// Sends only the door's id, not the wanted state; the server flips the state it holds.
void ShowTargetHealth::InvertDoorState() {
    if (const std::uint32_t door = AimedNetId("Door"))
        SendCommand(&ShowTargetHealth::CmdSendOpenCloseDoorMethod, door);
}

// Empty slots, and slots whose amount is zero, do not count as holding the item.
bool ShowTargetHealth::HoldsItem(int itemId) const {
    const InventoryManager* inventory = inventoryManager.Get();
    if (!inventory) return false;
    for (const auto& ref : inventory->slots)
        if (const InventorySlot* slot = ref.Get();
            slot && slot->Item() && slot->Item()->id == itemId && slot->amount > 0)
            return true;
    return false;
}

// The item check here only gives the player a quick message. Nothing is taken yet: the server
// deducts the lock in CmdInstallCodeLock, after the code has been entered.
void ShowTargetHealth::InstallCodeLock() {
    if (!HoldsItem(CodeLockItemId)) {
        HUDMessage::ShowMessage(GetWorld(), "Don't have a Code lock");
        return;
    }
    if (const std::uint32_t door = AimedNetId("Door"))
        SendCommand(&ShowTargetHealth::CmdTryToOpenCodeLockPanel, door);
}

// The flag makes EnterCode treat the next four digits as a new code, whereas EnteringCode marks
// them as a try at an existing one.
void ShowTargetHealth::TargetOpenCodeLockPanel() {
    ui::Show(CodeLockPanel, true);
    isCreatingCode = true;
}

void ShowTargetHealth::EnteringCode() {
    ui::Show(CodeLockPanel, true);
    isEnteringCode = true;
}

// A new code travels without a door id, because the server remembers the door from
// CmdTryToOpenCodeLockPanel. A try at an existing code names the aimed door again. The flags are
// not reset here, so after a wrong code the player can simply enter another.
void ShowTargetHealth::EnterCode(const std::array<std::int32_t, 4>& code) {
    const IntArray digits = std::vector<std::int32_t>(code.begin(), code.end());
    if (isCreatingCode) {
        SendCommand(&ShowTargetHealth::CmdInstallCodeLock, digits);
    } else if (isEnteringCode) {
        if (const std::uint32_t door = AimedNetId("Door"))
            SendCommand(&ShowTargetHealth::CmdTryToEnterCode, door, digits);
    }
}

void ShowTargetHealth::RemoveCodeLock() {
    if (const std::uint32_t door = AimedNetId("Door"))
        SendCommand(&ShowTargetHealth::CmdTryToRemoveCodeLock, door);
}

// The player seen last may be gone by the time of the click, so the reference and the layer are
// tested again.
void ShowTargetHealth::InviteButtonClick() {
    const engine::GameObject* player = lastPlayerOnScreen.Get();
    TeamInvitation* invitations = TeamInvitation::Of(GetWorld());
    if (player && invitations && player->Layer() == engine::Layers::Player)
        invitations->SendInvitation(CharacterId(*player));
}

void ShowTargetHealth::TargetIncorrectCode() {
    // The server has taken the cost itself; the keypad stays open for another try.
    HUDMessage::ShowMessage(GetWorld(), "Wrong code");
}

void ShowTargetHealth::TargetCloseCodeLockPanel(bool haveError) {
    if (haveError) HUDMessage::ShowMessage(GetWorld(), "Something went wrong");
    CloseCodeLockPanel();
}

void ShowTargetHealth::CloseCodeLockPanel() {
    if (engine::GameObject* keypad = CodeLockPanel.Get()) {
        if (auto* entering = keypad->GetComponent<CodeLockEntering>()) entering->Clear();
        keypad->SetActive(false);
    }
    // Both flags are reset even if the keypad object no longer exists. A leftover isCreatingCode
    // would send the next code entered as a new lock, since EnterCode tests it first.
    isCreatingCode = false;
    isEnteringCode = false;
}

}  // namespace game
