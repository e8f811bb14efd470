#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A look camera driven by two axes: pan turns its object about the vertical axis, tilt about
// its own right axis. Each axis moves by its input times its maximum speed in degrees per
// second. An axis with an input name reads the mouse itself: "Mouse X" and "Mouse Y" are the
// movement of the pointer this frame (on a desktop the mouse is the first touch).
class LookCamera : public engine::Component {
public:
    struct Axis {
        float maxSpeed = 300;
        std::string inputAxisName;
        float inputAxisValue = 0;
        float value = 0;  // degrees
    };
    Axis panAxis;
    Axis tiltAxis;
    float minTilt = -70, maxTilt = 70;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void LateUpdate() override;

private:
    float ReadNamed(const Axis& axis) const;
};

}  // namespace game
