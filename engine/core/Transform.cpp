/*
 * Keeps each object's pose relative to its parent and works out world values on demand. Setters
 * store local values and call Changed, which marks the cached matrices of the subtree dirty;
 * LocalToWorld rebuilds them at the next read, ancestors first. World setters convert through the
 * parent before storing. Each transform also carries a watched count for its subtree, which
 * attaching and detaching must add to and take from the whole ancestor chain by the same amount.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"

namespace engine {

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent) return;
    auto& siblings = parent->GetTransform().children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &owner));
    // The limit is the size after the removal: with three siblings, index 5 becomes 2, the last
    // place.
    siblings.insert(
        siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), &owner);
}

void Transform::SetLocalPosition(const Vec3& value) {
    localPosition = value;
    Changed();
}

void Transform::SetLocalRotation(const Quat& value) {
    localRotation = glm::normalize(value);
    Changed();
}

void Transform::SetLocalScale(const Vec3& value) {
    localScale = value;
    Changed();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty) {
        // Applies right to left: scale, then rotation, then translation, so an object's own scale
        // does not stretch its offset from the parent.
        Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                     glm::scale(Mat4(1), localScale);
        localToWorld = parent ? parent->GetTransform().LocalToWorld() * local : local;
        dirty = false;
    }
    return localToWorld;
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const {
    // Composed from the quaternions rather than taken from the matrix, where scale is mixed in.
    return parent ? parent->GetTransform().Rotation() * localRotation : localRotation;
}

Vec3 Transform::LocalFromWorldPosition(const Vec3& value) const {
    return parent ? parent->GetTransform().InverseTransformPoint(value) : value;
}

Quat Transform::LocalFromWorldRotation(const Quat& value) const {
    Quat q = glm::normalize(value);
    return parent ? glm::inverse(parent->GetTransform().Rotation()) * q : q;
}

void Transform::SetPosition(const Vec3& value) {
    localPosition = LocalFromWorldPosition(value);
    Changed();
}

void Transform::SetRotation(const Quat& value) {
    localRotation = LocalFromWorldRotation(value);
    Changed();
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    // Both at once, so that the subtree is told of the change once.
    localPosition = LocalFromWorldPosition(position);
    localRotation = LocalFromWorldRotation(rotation);
    Changed();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * glm::vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1));
}

GameObject* Transform::Child(std::size_t index) const {
    return index < children.size() ? children[index] : nullptr;
}

bool Transform::IsChildOf(const GameObject& ancestor) const {
    for (GameObject* p = parent; p; p = p->GetTransform().parent)
        if (p == &ancestor) return true;
    return false;
}

void Transform::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent || newParent == &owner) return;
    if (newParent && newParent->GetTransform().IsChildOf(owner)) return;  // no cycles
    // The world pose has to be read before detaching, since it is worked out through the old
    // parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const bool wasActive = owner.ActiveInHierarchy();
    DetachFromParent();
    parent = newParent;
    if (parent) {
        parent->GetTransform().children.push_back(&owner);
        parent->GetTransform().AddWatched(watchedInSubtree);
    }
    if (keepWorldPose) {
        SetPositionAndRotation(worldPosition, worldRotation);
    } else {
        // localScale is kept on both paths, so the world size can change with the new parent.
        localPosition = Vec3(0);
        localRotation = Identity();
        Changed();
    }
    owner.HierarchyActivityMayHaveChanged(wasActive);
}

void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->GetTransform().children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner), siblings.end());
    // A parent left without children keeps no room for them (a block once its probe has gone).
    if (siblings.empty()) siblings = {};
    // Has to come before parent is cleared, as the ancestors are reached through it.
    parent->GetTransform().AddWatched(-watchedInSubtree);
    parent = nullptr;
}

void Transform::AddWatched(int count) {
    if (count == 0) return;
    for (Transform* t = this; t; t = t->parent ? &t->parent->GetTransform() : nullptr)
        t->watchedInSubtree += count;
}

void Transform::Changed() {
    dirty = true;
    owner.TransformChanged();
    for (GameObject* child : children) {
        Transform& below = child->GetTransform();
        // Rebuilding a matrix cleans its ancestors first, so everything below a dirty transform is
        // dirty already and can be skipped. A subtree with a watched count is walked even then, so
        // that TransformChanged is called there on every change.
        if (!below.dirty || below.watchedInSubtree > 0) below.Changed();
    }
}

}  // namespace engine
