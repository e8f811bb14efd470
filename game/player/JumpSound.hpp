#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// Jump and landing sounds through the audio source of its own object: Jump() plays the jump
// clip; the first frame after it in which its trigger touches an object tagged "Ground" plays
// the landing clip once. Nothing in the game calls Jump() yet.
class JumpSound : public engine::Component {
public:
    std::string jumpSound;
    std::string landSound;
    bool isJumping = false;
    bool isTouchingGround = false;

    void Configure(const engine::FieldReader& fields) override;
    void Jump();

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void PlayOnce(const std::string& clip);
};

}  // namespace game
