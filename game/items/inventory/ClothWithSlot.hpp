#pragma once

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// One worn model of a character: the model on this copy, the item and the inventory position
// of its equipment slot.
struct ClothWithSlot {
    engine::Ref<engine::GameObject> clothObject;
    int itemId = -1;
    int slotIndex = -1;

    // Whether the worn model is the one made from `modelTemplate`.
    bool Wears(const std::string& modelTemplate) const {
        const engine::GameObject* model = clothObject.Get();
        return model && model->Name().find(modelTemplate) != std::string::npos;
    }
};

}  // namespace game
