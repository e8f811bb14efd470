#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/EventArgs.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class World;

// An object in a world: name, tag, layer, active flag, transform and components.
class GameObject : public Lifetime {
public:
    GameObject(World& world, std::string name, std::uint64_t id);
    ~GameObject();

    World& GetWorld() const { return world; }
    std::uint64_t Id() const { return id; }  // unique in its world, increasing

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    bool IsDestroying() const { return destroying; }

    // Components ------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Adds a component made elsewhere (the template factory, for example).
    Component& Attach(std::unique_ptr<Component> component);

    // The first live T. Recent answers are remembered per type (the same lookups repeat every
    // frame) until a component is added or destroyed.
    template <class T>
    T* GetComponent() const {
        const void* type = &kComponentType<T>;
        for (const FoundComponent& found : foundComponents)
            if (found.type == type) return static_cast<T*>(found.component);
        T* typed = nullptr;
        for (const auto& c : components)
            if (auto* match = dynamic_cast<T*>(c.get()); match && !c->destroyed) {
                typed = match;
                break;
            }
        foundComponents[nextFound] = {type, typed};
        nextFound = (nextFound + 1) % foundComponents.size();
        return typed;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed)
                found.push_back(typed);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Hierarchy -------------------------------------------------------------
    // A direct child by name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view path) const;
    // The T on the child at `path`; null for an empty path, no such child or no T on it. Lets a
    // component bind the controls its template names by child path.
    template <class T>
    T* FindChildComponent(std::string_view path) const {
        GameObject* child = path.empty() ? nullptr : FindChild(path);
        return child ? child->GetComponent<T>() : nullptr;
    }
    GameObject* Child(std::size_t index) const { return transform.Child(index); }
    std::size_t ChildCount() const { return transform.ChildCount(); }
    GameObject* Parent() const { return transform.Parent(); }
    void SetParent(GameObject* parent, bool keepWorldPose = true) {
        transform.SetParent(parent, keepWorldPose);
    }

    // Named events (animation events): every handler bound under `eventName` on this object.
    void SendEvent(std::string_view eventName, const EventArgs& args = {});

    // A watched object is reported by World::TakeChangedTransforms when it or an ancestor moves
    // or when its layer changes (colliders follow their objects this way).
    void SetTransformWatched(bool value);
    bool TransformWatched() const { return transformWatched; }

    // Scene membership: the scene this root object was made in.
    int Scene() const { return scene; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void TransformChanged();
    void HierarchyActivityMayHaveChanged(bool wasActive);
    void Activate();    // this object (and its subtree) became active in the hierarchy
    void Deactivate();  // ... became inactive
    template <class Visit>
    void VisitSubtree(Visit&& visit);

    World& world;
    std::uint64_t id;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool destroying = false;
    bool keptAcrossScenes = false;
    bool transformWatched = false;
    bool changeQueued = false;
    int scene = 0;
    // Its place in the world's list while listed there, so that freeing it needs no search.
    std::map<std::uint64_t, std::unique_ptr<GameObject>>::iterator entry;
    bool listed = false;
    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;

    template <class T>
    static constexpr char kComponentType = 0;  // its address names the type
    struct FoundComponent {
        const void* type = nullptr;
        void* component = nullptr;
    };
    void ForgetFoundComponents() { foundComponents.fill({}); }
    mutable std::array<FoundComponent, 4> foundComponents{};
    mutable std::uint8_t nextFound = 0;
};

template <class Visit>
void GameObject::VisitSubtree(Visit&& visit) {
    visit(*this);
    // Children may change while visiting; walk a copy.
    auto children = transform.Children();
    for (GameObject* child : children) child->VisitSubtree(visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : transform.Children())
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (GameObject* child : transform.Children())
        for (T* nested : child->GetComponentsInChildren<T>(includeInactive))
            found.push_back(nested);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->Parent())
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
