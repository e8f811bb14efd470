#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// An explosive's charge, in its first form: it keeps the object it is stuck to (none by
// default).
class Explosion : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetAttachedObject;
};

}  // namespace game
