#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace game {

// One control's default place on the layout screen: its object name and anchored position.
struct UIPositionData {
    std::string uiElementName;
    engine::Vec2 position{0};
};

}  // namespace game
