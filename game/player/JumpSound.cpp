/*
 * Pairs each jump with one landing sound through two flags: the trigger callbacks track ground
 * contact, and the frame update waits for that contact while a jump is pending.
 */
#include "game/player/JumpSound.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/present/audio/AudioSource.hpp"

namespace game {

void JumpSound::Configure(const engine::FieldReader& fields) {
    fields.Read("jumpSound", jumpSound);
    fields.Read("landSound", landSound);
}

void JumpSound::Jump() {
    PlayOnce(jumpSound);
    isJumping = true;
}

void JumpSound::Update() {
    if (!isJumping || !isTouchingGround) return;
    PlayOnce(landSound);
    isJumping = false;
}

void JumpSound::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().CompareTag("Ground")) isTouchingGround = true;
}

void JumpSound::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().CompareTag("Ground")) isTouchingGround = false;
}

void JumpSound::PlayOnce(const std::string& clip) {
    auto* source = GetGameObject().GetComponent<engine::AudioSource>();
    // Without a source or clip nothing sounds, but the callers still change isJumping.
    if (!source || clip.empty()) return;
    // Both sounds share one source, so the later clip replaces the earlier one.
    source->clip = clip;
    source->loop = false;
    source->Play();
}

}  // namespace game
