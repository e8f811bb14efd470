#include "game/player/JumpMaker.hpp"

#include "engine/present/anim/Animator.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

void JumpMaker::OnPointerDown(const engine::PointerEventData&) {
    MobileCharacterController* character = mobileCharacterController.Get();
    if (!character || !character->Grounded) return;
    if (anim) anim->SetBool("Jump", true);
    character->OnJumpBtn();
}

void JumpMaker::OnPointerUp(const engine::PointerEventData&) {
    if (anim) anim->SetBool("Jump", false);
}

}  // namespace game
