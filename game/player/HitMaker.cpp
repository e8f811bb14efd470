#include "game/player/HitMaker.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

void HitMaker::PressHitButton() {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const InventorySlot* slot = hotBar ? hotBar->currentSlot.Get() : nullptr;
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    MobileCharacterController* character = mobileCharacterController.Get();
    if (!item || (item->itemType != ItemType::Weapon && item->itemType != ItemType::Tool)) {
        SetBool("Punching", true);
        if (character && !character->isPunching) character->RandomPunch();
        return;
    }
    if (item->itemType == ItemType::Tool) {
        const InventoryManager* inventory = inventoryManager.Get();
        if (inventory && inventory->isOpened) return;
        return SetBool("Hit", true);
    }
    // Weapons: the spear here; throwables, the satchel and ranged weapons come with firearms.
    const engine::GameObject* model = hotBar->itemInHand.Get();
    if (!item->longRangeWeapon && model && model->Name() == "WoodenSpear")
        SetBool("HitSpear", true);
}

void HitMaker::ReleaseHitButton() {
    SetBool("Hit", false);
    SetBool("Punching", false);
    SetBool("HitSpear", false);
    StopShooting();
}

void HitMaker::StopShooting() {
    if (MobileCharacterController* character = mobileCharacterController.Get())
        character->isShooting = false;
}

void HitMaker::SetBool(const char* name, bool value) {
    if (engine::Animator* animator = anim.Get()) animator->SetBool(name, value);
}

}  // namespace game
