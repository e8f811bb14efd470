#pragma once

#include <optional>
#include <string>

#include "game/core/InterfaceSlot.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A breakable loot box's name and health, for the target panel, whose folder lies below the
// boxes': the boxes' folder answers for its own objects, one reader per world (none: no box
// is read).
class LootBoxHealth : public InterfaceSlot<LootBoxHealth> {
public:
    struct Reading {
        std::string name;
        int health = 0;
        int startHealth = 0;
    };

    virtual ~LootBoxHealth() = default;
    // Nothing for an object that is no loot box.
    virtual std::optional<Reading> Read(const engine::GameObject& box) const = 0;

    // The reading of `box` by the world's reader; nothing without one.
    static std::optional<Reading> ReadIn(engine::World& world, const engine::GameObject& box) {
        const LootBoxHealth* reader = Of(world);
        return reader ? reader->Read(box) : std::nullopt;
    }
};

}  // namespace game
