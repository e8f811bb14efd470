#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/LiveInstance.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {

// Base of a component class T with one live instance per world. The first instance to wake
// wins; a later one destroys its own object.
template <class T>
class Singleton : public Component {
public:
    // The live instance, or null (none woke yet, or it was destroyed).
    static T* Instance(World& world) { return LiveInstance(world.Statics<Slot>().instance.Get()); }

protected:
    // The derived class's own wake-up; runs only in the instance that won.
    virtual void OnAwake() {}

    // Claims the instance slot; answers false when this copy lost and is going away.
    virtual bool AwakeSingleton() {
        World& world = GetWorld();
        if (Instance(world) && Instance(world) != this) {
            world.Destroy(&GetGameObject());
            return false;
        }
        world.Statics<Slot>().instance = static_cast<T*>(this);
        return true;
    }

    void Awake() final {
        if (AwakeSingleton()) OnAwake();
    }

private:
    struct Slot {
        Ref<T> instance;
    };
};

}  // namespace engine
