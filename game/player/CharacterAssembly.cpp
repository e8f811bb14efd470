/*
 * Calls CharacterRig::AddBody on its own object when it awakes.
 */
#include "game/player/CharacterAssembly.hpp"

#include "game/player/CharacterRig.hpp"

namespace game {

void CharacterAssembly::Awake() {
    CharacterRig::AddBody(GetGameObject());
}

}  // namespace game
