/*
 * Keeps an object's components in step with its place in the hierarchy. An object counts as active
 * only when it and all its ancestors have their flag set; a change in that result walks the
 * subtree, waking and enabling components or halting them. Component callbacks may change the tree
 * or the component list during a walk, so the loops recheck activity and go by index.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/World.hpp"

namespace engine {

namespace {
// Visits `root` and every descendant whose own active flag is set (the part of the subtree
// whose activity follows root's).
template <class Visit>
void VisitActiveSubtree(GameObject& root, Visit&& visit) {
    visit(root);
    // Copied, because a visit runs component callbacks that may change the list of children.
    auto children = root.GetTransform().Children();
    for (GameObject* child : children)
        if (child->ActiveSelf()) VisitActiveSubtree(*child, visit);
}
}  // namespace

GameObject::GameObject(World& world, std::string name, std::uint64_t id)
    : world(world), id(id), name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    layer = value;
    TransformChanged();  // colliders pick up their new layer with their pose
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->Parent())
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf) return;
    // Must be read before the flag flips, since the old state can't be recovered afterwards. Under
    // an inactive parent both readings are false and no callback runs.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    HierarchyActivityMayHaveChanged(wasActive);
}

void GameObject::HierarchyActivityMayHaveChanged(bool wasActive) {
    const bool active = ActiveInHierarchy();
    if (!wasActive && active) Activate();
    if (wasActive && !active) Deactivate();
}

void GameObject::Activate() {
    VisitActiveSubtree(*this, [](GameObject& o) {
        // An Awake above may have deactivated this part of the tree again.
        if (o.destroying || !o.ActiveInHierarchy()) return;
        // By index with a fresh size each time: an Awake that attaches a component grows the
        // vector, which would invalidate iterators. The reference below survives that growth, as
        // the vector holds pointers.
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            Component& c = *o.components[i];
            c.RunAwake();
            // Awake may deactivate the object again.
            if (!o.ActiveInHierarchy()) return;
            if (c.enabled) c.RunEnable();
        }
    });
}

void GameObject::Deactivate() {
    // Children whose own flag is off are skipped with their subtrees: they were already inactive.
    VisitActiveSubtree(*this, [](GameObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) o.components[i]->Halt();
    });
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner = this;
    components.push_back(std::move(component));
    // A remembered answer may be null for the type just added, so the lookups start afresh before
    // Awake can ask.
    ForgetFoundComponents();
    world.Register(added);
    if (ActiveInHierarchy() && !destroying) {
        added.RunAwake();
        // Activity is checked again because Awake may have deactivated the object.
        if (added.enabled && ActiveInHierarchy()) added.RunEnable();
    }
    return added;
}

// Takes one name per turn: "a/b" looks for "a" here, then "b" below it. Among children of the same
// name the first wins, and "a/" finds the same object as "a". An empty path gives null, not this
// object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->transform.Children())
            if (child->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

void GameObject::SendEvent(std::string_view eventName, const EventArgs& args) {
    for (std::size_t i = 0; i < components.size(); ++i)
        if (!components[i]->destroyed) components[i]->HandleEvent(eventName, args);
}

void GameObject::SetTransformWatched(bool value) {
    if (value == transformWatched) return;
    transformWatched = value;
    // Passes a difference, so the early return for an unchanged value is what keeps repeated calls
    // from counting twice.
    transform.AddWatched(value ? 1 : -1);
}

void GameObject::TransformChanged() {
    world.NoteTransformChanged(*this);
}

}  // namespace engine
