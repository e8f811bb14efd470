#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Sets the frame-rate target when it wakes, with vertical sync off.
class TargetFPS : public engine::Component {
public:
    int target = 60;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
};

}  // namespace game
