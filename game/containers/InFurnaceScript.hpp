#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A furnace's contents. For now its fire, which world streaming sends; smelting arrives with
// the furnace.
class InFurnaceScript : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    bool isOn = false;
};

}  // namespace game
