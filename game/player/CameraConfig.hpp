#pragma once

namespace game {

// A developer record of camera settings; nothing reads it.
struct CameraConfig {
    float turnSmooth = 0;
    float pivotSpeed = 0;
    float Y_rot_speed = 0;
    float X_rot_speed = 0;
    float minAngle = 0;
    float maxAngle = 0;
    float normalZ = 0;
    float normalY = 0;
    float normalX = 0;
    float aimZ = 0;
    float aimX = 0;
};

}  // namespace game
