#pragma once

namespace game {

// What an aim prototype needs of a third-person controller: whether the player holds aim, and a
// switch for turning the body with movement.
class AimBodyTurn {
public:
    virtual ~AimBodyTurn() = default;
    virtual bool AimInput() const = 0;
    virtual void SetTurnWithMovement(bool on) = 0;
};

}  // namespace game
