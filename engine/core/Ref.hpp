#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Lifetime.hpp"

namespace engine {

// A weak handle to an object or component: reads empty once its target is destroyed
// (at the end of the frame in which it was destroyed).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target) life = static_cast<const Lifetime*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life.expired() ? nullptr : ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity of the target the handle was made for, valid or not.
    const T* Target() const { return ptr; }
    bool operator==(const Ref& other) const { return ptr == other.ptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr = nullptr;
    std::weak_ptr<const void> life;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<const T*>()(ref.Target());
    }
};
