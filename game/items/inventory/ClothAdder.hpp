#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/items/inventory/ClothWithSlot.hpp"

namespace game {

// What a character wears, in its first form: one model object per worn item, named after its
// template and kept under the character. Dressing the body's mesh, the server's list and the
// relays to other phones come with armour.
class ClothAdder : public engine::Component {
public:
    std::vector<ClothWithSlot> _equippedClothes;

    void AddClothes(const std::string& modelTemplate, int slotIndex, int _id) {
        engine::GameObject& model = GetWorld().CreateObject(modelTemplate, &GetGameObject());
        _equippedClothes.push_back({&model, _id, slotIndex});
    }
    void RemoveClothes(int targetSlot) {
        auto worn = std::find_if(_equippedClothes.begin(), _equippedClothes.end(),
                                 [&](const ClothWithSlot& c) { return c.slotIndex == targetSlot; });
        if (worn == _equippedClothes.end()) return;
        if (engine::GameObject* model = worn->clothObject.Get()) GetWorld().Destroy(model);
        _equippedClothes.erase(worn);
    }
    bool CheckIfSlotExists(int slotIndex) const { return GetClothWithSlot(slotIndex) != nullptr; }
    // The first record for that slot, or null.
    const ClothWithSlot* GetClothWithSlot(int slotIndex) const {
        for (const ClothWithSlot& cloth : _equippedClothes)
            if (cloth.slotIndex == slotIndex) return &cloth;
        return nullptr;
    }
};

}  // namespace game
