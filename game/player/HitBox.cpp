#include "game/player/HitBox.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void HitBox::Configure(const engine::FieldReader& fields) {
    fields.Read("bodyType", bodyType);
    fields.Read("coefficient", coefficient);
}

}  // namespace game
