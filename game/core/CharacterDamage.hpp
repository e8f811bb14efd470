#pragma once

#include <cstdint>
#include <string>

namespace game {

// Damage to a character from the world (explosions and other server-side causes): the
// character's controller applies it, so the world's objects need not know the character: they
// find it as `object.GetComponent<CharacterDamage>()`.
class CharacterDamage {
public:
    virtual ~CharacterDamage() = default;
    // Server only: subtracts `dmg` from the character's health; `targetId` is the hit
    // character's network id, `causeOfDeath` names the cause in the kill line.
    virtual void IntermediaryHIT(int dmg, std::uint32_t targetId,
                                 const std::string& causeOfDeath) = 0;
};

}  // namespace game
