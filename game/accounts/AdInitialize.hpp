#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Brings the advertising service up when its object wakes; the outcome is not looked at.
class AdInitialize : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace game
