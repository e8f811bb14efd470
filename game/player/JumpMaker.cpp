/*
 * Turns a press into a jump request and an animator flag. Every check runs before anything
 * changes, so a refused press leaves both the character and the animator as they were.
 */
#include "game/player/JumpMaker.hpp"

#include "engine/present/anim/Animator.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

void JumpMaker::OnPointerDown(const engine::PointerEventData&) {
    MobileCharacterController* character = mobileCharacterController.Get();
    if (!character || !character->Grounded) return;
    // A press over an open inventory screen or craft menu belongs to that screen.
    const InventoryManager* inventory = inventoryManager.Get();
    // The craft menu is reached through the character; a screen that is not set counts as closed.
    const CraftManager* craft = character->craftManager.Get();
    if ((inventory && inventory->isOpened) || (craft && craft->isOpened)) return;
    if (anim) anim->SetBool("Jump", true);
    character->OnJumpBtn();
}

void JumpMaker::OnPointerUp(const engine::PointerEventData&) {
    if (anim) anim->SetBool("Jump", false);
}

}  // namespace game
