#pragma once

namespace game {

// The character's vitals as the inventory changes them when an item is consumed: the vitals sit
// above the inventory, so it finds them as `object.GetComponent<CharacterVitals>()`.
class CharacterVitals {
public:
    virtual ~CharacterVitals() = default;
    // Server: each adds to the player record's value (at most 100) and tells the owner.
    virtual void ChangeHealthAmount(float changeValue) = 0;
    virtual void ChangeFoodAmount(float changeValue) = 0;
    virtual void ChangeWaterAmount(float changeValue) = 0;
};

}  // namespace game
