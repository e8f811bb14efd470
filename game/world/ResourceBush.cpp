#include "game/world/ResourceBush.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void ResourceBush::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("gethered", gethered);
}

}  // namespace game
