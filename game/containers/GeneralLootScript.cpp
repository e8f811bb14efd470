#include "game/containers/GeneralLootScript.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void GeneralLootScript::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
}

}  // namespace game
