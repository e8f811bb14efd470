#include "game/building/ObjectInfo.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

void ObjectInfo::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("codeLockModel", codeLockModelPath);
}

void ObjectInfo::Awake() {
    if (!codeLockModelPath.empty()) codeLockModel = GetGameObject().FindChild(codeLockModelPath);
}

}  // namespace game
