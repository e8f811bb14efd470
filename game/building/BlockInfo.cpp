#include "game/building/BlockInfo.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"

namespace game {

void BlockInfo::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("buildingLevel", buildingLevel);
}

void BlockInfo::InstantiateTileAsset() {
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
