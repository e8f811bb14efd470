#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/World.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A breakable loot box's name and health, for the target panel, whose folder lies below the
// boxes': the boxes' folder answers for its own objects (nothing until it does).
struct LootBoxHealth {
    struct Reading {
        std::string name;
        int health = 0;
        int startHealth = 0;
    };

    std::function<std::optional<Reading>(const engine::GameObject&)> read;

    std::optional<Reading> Read(const engine::GameObject& box) const {
        return read ? read(box) : std::nullopt;
    }
    static LootBoxHealth& Of(engine::World& world) { return world.Statics<LootBoxHealth>(); }
};

}  // namespace game
