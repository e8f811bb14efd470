#include "game/containers/BoxBreaker.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"

namespace game {

void BoxBreaker::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
}

void BoxBreaker::InstantiateTileAsset() {
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
