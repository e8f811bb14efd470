#include "game/containers/GraveLootScript.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void GraveLootScript::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
}

}  // namespace game
