// Doors and code locks on the server, for the sender's bound account. A code travels only in
// the two commands that carry it: it is never logged, shown or answered.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/building/DoorRights.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/core/CharacterDamage.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {
namespace {

const ObjectInfo* RecordOf(const DoorInfo& door) {
    return door.GetGameObject().GetComponent<ObjectInfo>();
}

}  // namespace

// Yields a door only if it is in reach, tagged "Door", has both DoorInfo and ObjectInfo, and is
// not being removed. Callers can therefore hand RecordOf(*door) to DoorRights without a null test
// of their own.
DoorInfo* ShowTargetHealth::ReachableDoor(std::uint32_t netId) const {
    engine::GameObject* target = Reachable(netId);
    auto* door = target && target->CompareTag("Door") ? target->GetComponent<DoorInfo>() : nullptr;
    const ObjectInfo* record = door ? RecordOf(*door) : nullptr;
    return record && !record->Removing() ? door : nullptr;
}

// Installing and entering a code share this one timer. A refused call leaves lastCodeAttempt
// alone, so the wait counts from the last accepted try and is not prolonged by repeated presses.
bool ShowTargetHealth::TakeCodeAttempt() {
    const double now = GetWorld().GetClock().Time();
    if (now - lastCodeAttempt < CodeAttemptSeconds) return false;
    lastCodeAttempt = now;
    return true;
}

void ShowTargetHealth::RelayCodeLock(DoorInfo& door, bool isOn) {
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->OnOffCodeLock(door.GetGameObject(), isOn);
}

void ShowTargetHealth::CmdSendOpenCloseDoorMethod(std::uint32_t targetDoorNetId) {
    DoorInfo* door = ReachableDoor(targetDoorNetId);
    if (!door || !DoorRights::For(*door, RecordOf(*door), Account()).canOpen) return;
    // The new state comes from the server's own value, so two accepted requests in a row bring the
    // door back to where it was.
    door->open = !door->open;
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->SyncDoorState(door->GetGameObject(), door->open);
}

void ShowTargetHealth::CmdTryToOpenCodeLockPanel(std::uint32_t targetDoorNetId) {
    // Cleared before the lookup, so that a failed request does not leave an earlier door for
    // CmdInstallCodeLock to use.
    activeDoorInfo = nullptr;
    DoorInfo* door = ReachableDoor(targetDoorNetId);
    if (!door) return;
    activeDoorInfo = door;
    if (DoorRights::For(*door, RecordOf(*door), Account()).canAddLock)
        SendTarget(&ShowTargetHealth::TargetOpenCodeLockPanel);
    else
        SendTarget(&ShowTargetHealth::TargetCloseCodeLockPanel, true);
}

// Second step after CmdTryToOpenCodeLockPanel, working on the door stored there. Time has passed
// while the player typed, so removal, reach and rights are all checked again.
void ShowTargetHealth::CmdInstallCodeLock(IntArray code) {
    if (!TakeCodeAttempt()) return;
    DoorInfo* door = activeDoorInfo.Get();
    const std::optional<DoorInfo::Code> digits = DoorInfo::CodeOf(code);
    const ObjectInfo* record = door ? RecordOf(*door) : nullptr;
    InventorySync* inventory = GetGameObject().GetComponent<InventorySync>();
    // The order matters: a record exists only if the door does, so the door is dereferenced only
    // after that test. The deduction below runs only when this is true, so a refused install costs
    // no item.
    const bool allowed = digits && record && !record->Removing() && inventory &&
                         InReach(door->GetGameObject()) &&
                         DoorRights::For(*door, record, Account()).canAddLock;
    // The lock item is paid first: a player without one installs nothing.
    if (!allowed || inventory->DeductionOfSlot(std::string(CodeLockItemName), 1) != 1) {
        SendTarget(&ShowTargetHealth::TargetCloseCodeLockPanel, true);
        return;
    }
    const std::string account = Account();
    // Set only after the item has been paid; allowed already guarantees that digits holds a value.
    door->currentCode = *digits;
    door->haveCodeLock = true;
    door->codeLockOwner = account;
    door->Introduce(account);
    SendTarget(&ShowTargetHealth::TargetCloseCodeLockPanel, false);
    RelayCodeLock(*door, true);
}

// The attempt is used up before the door is looked up, so a request with a useless id also starts
// the wait.
void ShowTargetHealth::CmdTryToEnterCode(std::uint32_t targetDoorNetId, IntArray code) {
    if (!TakeCodeAttempt()) return;
    activeDoorInfo = nullptr;
    DoorInfo* door = ReachableDoor(targetDoorNetId);
    if (!door) return;
    activeDoorInfo = door;
    const std::optional<DoorInfo::Code> digits = DoorInfo::CodeOf(code);
    // A door without a lock, or input that forms no code, closes the keypad and costs no health;
    // the damage below is for a well-formed wrong code.
    if (!door->haveCodeLock || !digits) {
        SendTarget(&ShowTargetHealth::TargetCloseCodeLockPanel, true);
        return;
    }
    if (*digits != door->currentCode) {
        SendTarget(&ShowTargetHealth::TargetIncorrectCode);
        // The cost is taken here, so that no client can skip it.
        if (auto* damage = GetGameObject().GetComponent<CharacterDamage>())
            damage->IntermediaryHIT(WrongCodeDamage, NetId(), std::string(CodeLockCause));
        return;
    }
    // The account is introduced, not the character object. The code itself stays unchanged.
    door->Introduce(Account());
    SendTarget(&ShowTargetHealth::TargetCloseCodeLockPanel, false);
}

void ShowTargetHealth::CmdTryToRemoveCodeLock(std::uint32_t targetDoorNetId) {
    activeDoorInfo = nullptr;
    DoorInfo* door = ReachableDoor(targetDoorNetId);
    if (!door) return;
    activeDoorInfo = door;
    const QuickslotInventory* hotBar = GetGameObject().GetComponent<QuickslotInventory>();
    const engine::GameObject* hand =
        hotBar ? hotBar->HandModel(hotBar->ActiveModelIndex()) : nullptr;
    // The hammer is recognised by the name of the model that the server's hot bar gives for the
    // active index. Nothing about it is taken from the request.
    const bool hammer = hand && hand->Name() == HammerModel;
    if (!hammer || !DoorRights::For(*door, RecordOf(*door), Account()).canRemoveLock) {
        SendTarget(&ShowTargetHealth::TargetCloseCodeLockPanel, true);
        return;
    }
    // The lock is not given back.
    door->haveCodeLock = false;
    // The digits, the owner and the introduced players go together with the lock, so the next lock
    // starts with nobody known from this one. It is haveCodeLock that tells whether a code is
    // asked for at all.
    door->currentCode = {0, 0, 0, 0};
    door->codeLockOwner.clear();
    door->introducedPlayers.clear();
    RelayCodeLock(*door, false);
}

}  // namespace game
