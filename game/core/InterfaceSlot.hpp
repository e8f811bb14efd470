#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace game {

// One world's implementation of `Interface`, kept by the component that provides it: the last
// one installed wins, and the slot reads empty once that component is destroyed. This is how a
// lower folder reaches a component of a higher one.
template <class Interface>
class InterfaceSlot {
public:
    static void Install(engine::Component& owner, Interface& implementation) {
        Slot& slot = owner.GetWorld().template Statics<Slot>();
        slot.owner = &owner;
        slot.implementation = &implementation;
    }
    static Interface* Of(engine::World& world) {
        const Slot& slot = world.Statics<Slot>();
        const engine::Component* owner = slot.owner.Get();
        return owner && !owner->IsDestroyed() ? slot.implementation : nullptr;
    }

private:
    struct Slot {
        engine::Ref<engine::Component> owner;
        Interface* implementation = nullptr;
    };
};

}  // namespace game
