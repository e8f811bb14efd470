#include "engine/physics/CollisionScene.hpp"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

namespace {
Vec3 WorldScale(const Transform& transform) {
    const Mat4& m = transform.LocalToWorld();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

bool SameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}
}  // namespace

CollisionScene::CollisionScene() {
    // Only moved leaves are updated; the static tree is tidied one step at a time.
    world.setForceUpdateAllAabbs(false);
    broadphase.m_fupdates = 0;
}

CollisionScene::~CollisionScene() {
    for (auto& [key, proxy] : proxies) world.removeCollisionObject(&proxy->object);
}

ColliderProxy& CollisionScene::Add(Collider& collider, std::uint64_t serial) {
    auto made = std::make_unique<ColliderProxy>();
    ColliderProxy& proxy = *made;
    proxy.collider = &collider;
    proxy.serial = serial;
    proxy.object.setUserPointer(&proxy);
    // Colliders are never simulated here; rigid bodies live in their own dynamics world.
    proxy.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    proxy.object.setActivationState(DISABLE_SIMULATION);
    proxy.scale = WorldScale(collider.GetTransform());
    proxy.shape = collider.BuildShape(proxy.scale);
    proxy.object.setCollisionShape(proxy.shape.shape.get());
    Place(proxy);
    world.addCollisionObject(&proxy.object);
    proxies.emplace(&proxy, std::move(made));
    return proxy;
}

void CollisionScene::Remove(ColliderProxy& proxy) {
    world.removeCollisionObject(&proxy.object);
    proxies.erase(&proxy);
}

void CollisionScene::Move(ColliderProxy& proxy) {
    Place(proxy);
    world.updateSingleAabb(&proxy.object);
}

bool CollisionScene::ScaleChanged(const ColliderProxy& proxy) {
    return !SameScale(WorldScale(proxy.collider->GetTransform()), proxy.scale);
}

void CollisionScene::Rebuild(ColliderProxy& proxy) {
    world.removeCollisionObject(&proxy.object);
    proxy.scale = WorldScale(proxy.collider->GetTransform());
    proxy.shape = proxy.collider->BuildShape(proxy.scale);
    proxy.object.setCollisionShape(proxy.shape.shape.get());
    Place(proxy);
    world.addCollisionObject(&proxy.object);
}

void CollisionScene::Place(ColliderProxy& proxy) {
    const Transform& transform = proxy.collider->GetTransform();
    proxy.rotation = transform.Rotation();
    proxy.position = transform.Position() + proxy.rotation * proxy.shape.offset;
    proxy.object.setWorldTransform(ToBt(proxy.position, proxy.rotation));
}

void CollisionScene::Maintain() {
    broadphase.calculateOverlappingPairs(&dispatcher);
}

}  // namespace engine
