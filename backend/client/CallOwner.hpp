#pragma once

#include <memory>

#include "engine/core/Lifetime.hpp"
#include "engine/core/Ref.hpp"

namespace backend {

// Who asked for a call: its completion is dropped once the owner is gone. A default owner never
// goes away.
class CallOwner {
public:
    CallOwner() = default;
    CallOwner(const engine::Lifetime& owner) : bound(true), life(owner.LifeToken()) {}
    template <class T>
    CallOwner(const engine::Ref<T>& owner) : bound(true) {
        if (T* target = owner.Get())
            life = static_cast<const engine::Lifetime*>(target)->LifeToken();
    }
    explicit CallOwner(std::weak_ptr<const void> token) : bound(true), life(std::move(token)) {}

    bool Alive() const { return !bound || !life.expired(); }

private:
    bool bound = false;
    std::weak_ptr<const void> life;
};

// Where a completion runs: on the asking world's main loop (the normal case) or directly on the
// client's worker thread (only for results that are merely logged).
enum class Delivery { MainLoop, Worker };

}  // namespace backend
