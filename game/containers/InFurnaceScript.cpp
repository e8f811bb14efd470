#include "game/containers/InFurnaceScript.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void InFurnaceScript::Configure(const engine::FieldReader& fields) {
    fields.Read("isOn", isOn);
}

}  // namespace game
