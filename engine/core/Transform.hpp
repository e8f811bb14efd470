#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

// Position, rotation and scale of an object, relative to its parent, with ordered children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(const Vec3& value);
    void SetLocalRotation(const Quat& value);
    void SetLocalScale(const Vec3& value);

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& value);
    void SetRotation(const Quat& value);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    GameObject* Parent() const { return parent; }
    // Re-parents; keeps the world pose, or else puts the object at local zero under the parent.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    const std::vector<GameObject*>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    GameObject* Child(std::size_t index) const;
    bool IsChildOf(const GameObject& ancestor) const;
    // Moves the object to `index` among its parent's children (clamped to the last place).
    void SetSiblingIndex(std::size_t index);

    GameObject& Owner() const { return owner; }

private:
    friend class GameObject;
    friend class World;
    Vec3 LocalFromWorldPosition(const Vec3& value) const;
    Quat LocalFromWorldRotation(const Quat& value) const;
    // Marks this matrix and those below out of date and tells watched objects; skips parts of
    // the tree that are out of date already and hold no watched object.
    void Changed();
    // Counts a watched object more (or less) in this subtree and every subtree holding it.
    void AddWatched(int count);
    void DetachFromParent();

    GameObject& owner;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    Vec3 localPosition{0};
    Quat localRotation = Identity();
    Vec3 localScale{1};
    mutable Mat4 localToWorld{1};
    // An out-of-date matrix means every matrix below is out of date too: the matrices are
    // brought up to date from the root down.
    mutable bool dirty = true;
    int watchedInSubtree = 0;  // watched objects here and below
};

}  // namespace engine
