#pragma once

#include <deque>

#include "engine/assets/Assets.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {

// Inactive copies of a template kept for reuse, handed out oldest first.
template <class T>
class ObjectPool {
public:
    ObjectPool(World& world, const Template& objectTemplate)
        : world(world), objectTemplate(objectTemplate) {}

    // An inactive copy (one is made first when none is queued); the caller activates it.
    // Null only when the template has no T.
    T* Get() {
        while (!objects.empty()) {
            Ref<T> next = objects.front();
            objects.pop_front();
            if (T* copy = next.Get()) return copy;  // skip copies destroyed meanwhile
        }
        AddObjects(1);
        if (objects.empty()) return nullptr;
        T* made = objects.front().Get();
        objects.pop_front();
        return made;
    }

    void ReturnToPool(T* copy) {
        copy->GetGameObject().SetActive(false);
        objects.push_back(copy);
    }

    void AddObjects(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& made = Assets::Of(world).Instantiate(objectTemplate, nullptr, false);
            T* component = made.GetComponent<T>();
            if (!component) {
                world.GetLog().Error("pool template '" + objectTemplate.key +
                                     "' has no such component");
                world.Destroy(&made);
                return;
            }
            objects.push_back(component);
        }
    }

    std::size_t QueuedCount() const { return objects.size(); }

private:
    World& world;
    const Template& objectTemplate;
    std::deque<Ref<T>> objects;
};

}  // namespace engine
