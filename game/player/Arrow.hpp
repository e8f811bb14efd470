#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

// A flying arrow's visual, in its first form: it keeps the trajectory it is handed.
class Arrow : public engine::Component {
public:
    std::vector<engine::Vec3> trajectory;
};

}  // namespace game
