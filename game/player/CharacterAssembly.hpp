#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Puts the character's body together when a copy is made from the template, on every peer:
// the parts its template does not carry (feet and camera points, the primitive model and its
// animator on clients).
class CharacterAssembly : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace game
