#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/LiveInstance.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {

// The static instance of a component class T under the other one-instance rule: every copy takes
// the slot when it wakes, so the last one woken wins and no copy removes itself (unlike
// Singleton<T>). One slot per world; T calls Claim from its Awake.
template <class T>
class LastWoken {
public:
    // The last woken instance, or null (none woke yet, or it was destroyed).
    static T* Instance(World& world) { return LiveInstance(world.Statics<Slot>().instance.Get()); }

    // Whether the slot still names this copy, even while it is being destroyed.
    static bool Holds(World& world, const T& component) {
        return world.Statics<Slot>().instance.Get() == &component;
    }

    static void Claim(T& component) {
        component.GetWorld().template Statics<Slot>().instance = &component;
    }

private:
    struct Slot {
        Ref<T> instance;
    };
};

}  // namespace engine
