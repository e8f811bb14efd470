#pragma once

namespace game {

// A developer record of the character's state; nothing reads it.
struct CharacterStatus {
    bool isAiming = false;
    bool isSprint = false;
    bool isGroung = false;
};

}  // namespace game
