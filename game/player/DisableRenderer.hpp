#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Switches its object's renderer off when it starts: the object stays, unseen.
class DisableRenderer : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
