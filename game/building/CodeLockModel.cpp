/*
 * Switches the model an ObjectInfo refers to; an object without that component, or with an empty
 * reference, stays as it is.
 */
#include "game/building/CodeLockModel.hpp"

#include "engine/core/GameObject.hpp"
#include "game/building/ObjectInfo.hpp"

namespace game {

void ShowCodeLock(engine::GameObject& object, bool shown) {
    const auto* info = object.GetComponent<ObjectInfo>();
    if (engine::GameObject* model = info ? info->codeLockModel.Get() : nullptr)
        model->SetActive(shown);
}

}  // namespace game
