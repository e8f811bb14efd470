#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/ConnectionId.hpp"

namespace game {

// One worn model of a character: the model on this copy (none on the server), the item and the
// inventory position of its equipment slot.
struct ClothWithSlot {
    engine::Ref<engine::GameObject> clothObject;
    int itemId = -1;
    int slotIndex = -1;
    // Server: the connections told of this piece, and when (the melee bound counts armour an
    // attacker's phone knows of).
    std::vector<std::pair<engine::ConnectionId, double>> toldTo;

    // Whether the worn model is the one made from `modelTemplate`.
    bool Wears(const std::string& modelTemplate) const {
        const engine::GameObject* model = clothObject.Get();
        return model && model->Name().find(modelTemplate) != std::string::npos;
    }
    // Server: whether `connection` was told of it by `time`.
    bool ToldBy(engine::ConnectionId connection, double time) const {
        for (const auto& [told, at] : toldTo)
            if (told == connection && at <= time) return true;
        return false;
    }
};

}  // namespace game
