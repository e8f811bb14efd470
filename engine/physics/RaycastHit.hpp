#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the object that owns the hit collider's body
};

// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

}  // namespace engine
