/*
 * Reads two object paths and an arrow template name from authored fields, then turns the paths
 * into object references on waking.
 */
#include "game/items/inventory/Bound.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

void Bound::Configure(const engine::FieldReader& fields) {
    fields.Read("BoundInTheLeftHand", leftHandPath);
    fields.Read("AmmoPosition", ammoPositionPath);
    fields.Read("AmmoTemplate", AmmoTemplate);
}

void Bound::Awake() {
    engine::GameObject* root = &GetGameObject();
    while (root->Parent()) root = root->Parent();
    // A reference that is already set wins over its path, and an empty path is not searched for.
    if (!BoundInTheLeftHand && !leftHandPath.empty())
        BoundInTheLeftHand = root->FindChild(leftHandPath);
    if (!AmmoPosition && !ammoPositionPath.empty())
        AmmoPosition = GetGameObject().FindChild(ammoPositionPath);
}

}  // namespace game
