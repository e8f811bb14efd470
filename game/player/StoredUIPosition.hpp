#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class World;
}

namespace game {

// Where the player put a movable control: its anchored position in the preferences under the
// control's object name followed by "_PosX" and "_PosY". The layout screen's copy of a control
// and the HUD's share the name, and so the keys.
class StoredUIPosition {
public:
    // The stored position, when both keys hold a number.
    static std::optional<engine::Vec2> Load(engine::World& world, const std::string& name);
    // Not flushed: the preferences are written at quit.
    static void Save(engine::World& world, const std::string& name, engine::Vec2 position);
};

}  // namespace game
