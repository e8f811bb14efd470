// Using, reloading and the wear of shots: the phone asks, the server checks the slot and acts.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/core/CharacterVitals.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemInteractionPanel.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {
namespace {

bool HasAmmoResource(const InventorySlot* slot) {
    return slot && slot->Item() && slot->Item()->ammoResource;
}

}  // namespace

InventoryManager::InventoryManager() {
    // A meal, a drink or a bandage: a few a second at most.
    RegisterCommand("CmdTryToUseHeal", &InventoryManager::CmdTryToUseHeal,
                    engine::CallBudget::Calls(5, 10));
    // One per firearm shot; the fastest weapon fires ten a second (the shot budget holds each
    // weapon to its own rate).
    RegisterCommand("CmdCallDeductionAmmo", &InventoryManager::CmdCallDeductionAmmo,
                    engine::CallBudget::Calls(15, 30));
    // One per reload animation.
    RegisterCommand("CmdTryToReloadGun", &InventoryManager::CmdTryToReloadGun,
                    engine::CallBudget::Calls(2, 4));
    BindEvent("CallReloadGunMethod", [this](const engine::EventArgs&) { CallReloadGunMethod(); });
    BindEvent("ChangeCharacteristics",
              [this](const engine::EventArgs&) { ChangeCharacteristics(); });
}

engine::Animator* InventoryManager::Animator() {
    // The phone's animator comes with the body's model, after this component woke.
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    return anim.Get();
}

// Owner's phone --------------------------------------------------------------------------------

void InventoryManager::UseSelectedItem() {
    InventorySlot* slot = currentSlot.Get();
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    if (!item || !item->isConsumeable) return;
    const int position = IndexOf(slot);
    if (item->id == BandageItemId) {
        StartBandage(position);
    } else {
        GetWorld().GetLog().Info("id = " + std::to_string(item->id) +
                                 " || amount = " + std::to_string(slot->amount));
        SendCommand(&InventoryManager::CmdTryToUseHeal, position, item->id);
    }
    if (ItemInteractionPanel* panel = interactionPanel.Get()) panel->ClosePanel();
}

void InventoryManager::StartBandage(int position) {
    bandageSlotIndex = position;
    if (engine::Animator* animator = Animator()) animator->SetTrigger("UseBandage");
}

void InventoryManager::ChangeCharacteristics() {
    if (!IsClient() || !IsOwned() || bandageSlotIndex < 0) return;
    SendCommand(&InventoryManager::CmdTryToUseHeal, bandageSlotIndex, BandageItemId);
    bandageSlotIndex = -1;
}

void InventoryManager::DropItem() {
    InventorySlot* slot = currentSlot.Get();
    if (!slot || !slot->Item()) return;
    if (InventorySync* sync = inventorySync.Get()) sync->SendDrop(currentSlotIndex);
    if (ItemInteractionPanel* panel = interactionPanel.Get()) panel->ClosePanel();
    InventoryOneUpdate();
}

void InventoryManager::CallDeductionAmmo(InventorySlot* inventorySlot) {
    if (!HasAmmoResource(inventorySlot)) return;
    SendCommand(&InventoryManager::CmdCallDeductionAmmo, IndexOf(inventorySlot));
}

void InventoryManager::OnReloadButtonClick() {
    const InventorySlot* slot = currentSlot.Get();
    if (isReloading || !HasAmmoResource(slot)) return;
    const Inventory_Script* ammunition = slot->Item()->ammoResource;
    const bool held = std::ranges::any_of(slots, [&](const auto& ref) {
        return ref.Get() && ref->Item() && ref->Item()->id == ammunition->id;
    });
    if (!held || slot->ammo == slot->Item()->capacity) return;
    isReloading = true;
    if (engine::Animator* animator = Animator()) animator->SetTrigger("Reload");
}

void InventoryManager::CallReloadGunMethod() {
    if (!IsClient() || !IsOwned()) return;
    if (InventorySlot* slot = currentSlot.Get(); HasAmmoResource(slot))
        SendCommand(&InventoryManager::CmdTryToReloadGun, IndexOf(slot));
    StartRoutine(ReloadEnding());
}

engine::Routine InventoryManager::ReloadEnding() {
    co_await engine::WaitSeconds{ReloadSettle};
    isReloading = false;
    // The character's weapon logic takes the end of the reload on.
    GetGameObject().SendEvent("ReloadEnding");
}

// Server -----------------------------------------------------------------------------------------

void InventoryManager::CmdTryToUseHeal(std::int32_t _slotIndex, std::int32_t _itemId) {
    InventorySlot* slot = SlotAt(_slotIndex);
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    if (!item || item->id != _itemId || !item->isConsumeable || slot->amount < 1) return;
    if (auto* vitals = GetGameObject().GetComponent<CharacterVitals>()) {
        vitals->ChangeHealthAmount(item->changeHealth);
        vitals->ChangeFoodAmount(item->changeHunger);
        vitals->ChangeWaterAmount(item->changeThirst);
    }
    if (--slot->amount <= 0) return Nullify(*slot);
    InventoryOneUpdate();
}

void InventoryManager::CmdCallDeductionAmmo(std::int32_t _quickSlotIndex) {
    InventorySlot* slot = SlotAt(_quickSlotIndex);
    const auto* hotBar = GetGameObject().GetComponent<QuickslotInventory>();
    if (!HasAmmoResource(slot) || !hotBar || !hotBar->Holds(*slot)) return;
    // The shot is the server's: a loaded firearm in the hand, at its rate of fire. It opens the
    // budget that the shot's reports, tracers and effects draw on.
    if (slot->ammo < 1 || !shotBudget.Open(*slot->Item(), GetWorld().GetClock().Time())) return;
    --slot->ammo;
    if (slot->durability != -1) --slot->durability;
    if (slot->durability != -1 && slot->durability <= 0 && slot->Item()->startDurability != -1)
        return Nullify(*slot);
    InventoryOneUpdate();
}

void InventoryManager::CmdTryToReloadGun(std::int32_t _quickSlotIndex) {
    InventorySlot* slot = SlotAt(_quickSlotIndex);
    InventorySync* sync = inventorySync.Get();
    if (!HasAmmoResource(slot) || !sync) return;
    const int capacity = slot->Item()->capacity;
    const int loaded = std::max(slot->ammo, 0);  // none loaded counts as empty
    if (loaded == capacity) return;
    if (loaded > capacity) {
        slot->ammo = capacity;
        return InventoryOneUpdate();
    }
    const Inventory_Script* ammunition = slot->Item()->ammoResource;
    int held = 0;
    for (const auto& ref : slots)
        if (const InventorySlot* stack = ref.Get(); stack && stack->Item() == ammunition)
            held += stack->amount;
    if (held <= 0) return;
    const int take = std::min(held, capacity - loaded);
    // Loaded first, so that the deduction's push carries the new magazine too.
    slot->ammo = loaded + take;
    const int removed = sync->DeductionOfSlot(ammunition->itemName, take);
    if (removed == take) return;
    slot->ammo = loaded + removed;
    InventoryOneUpdate();
}

}  // namespace game
