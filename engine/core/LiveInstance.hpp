#pragma once

#include "engine/core/GameObject.hpp"

namespace engine {

// A one-instance slot's component, or null once it or its object is on its way out: both
// instance rules treat a copy being destroyed as none.
template <class T>
T* LiveInstance(T* instance) {
    if (!instance || instance->IsDestroyed() || instance->GetGameObject().IsDestroying())
        return nullptr;
    return instance;
}

}  // namespace engine
