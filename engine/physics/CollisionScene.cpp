#include "engine/physics/CollisionScene.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionMatrix.hpp"
#include "engine/physics/Narrowphase.hpp"

namespace engine {

namespace {
constexpr btScalar kLookAhead = 10;  // steps of the collider's last move
constexpr btScalar kMaxAhead = 4;    // units

Vec3 WorldScale(const Transform& transform) {
    const Mat4& m = transform.LocalToWorld();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

bool SameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

bool Inside(const btVector3& min, const btVector3& max, const btVector3& outerMin,
            const btVector3& outerMax) {
    return min.x() >= outerMin.x() && min.y() >= outerMin.y() && min.z() >= outerMin.z() &&
           max.x() <= outerMax.x() && max.y() <= outerMax.y() && max.z() <= outerMax.z();
}

// Removes owner's link at `index`; the last link fills the gap and its twin learns the new place.
void Unlink(ColliderProxy& owner, std::uint32_t index) {
    const NearLink moved = owner.near.back();
    owner.near.pop_back();
    if (index == owner.near.size()) return;
    owner.near[index] = moved;
    moved.other->near[moved.back].back = index;
}
}  // namespace

CollisionScene::CollisionScene(const CollisionMatrix& matrix)
    : matrix(matrix), matrixVersion(matrix.Version()) {
    // Only moved leaves are updated; the static tree is tidied one step at a time.
    world.setForceUpdateAllAabbs(false);
    broadphase.m_fupdates = 0;
    // Neighbours come from box queries and the pair cache is empty, so the broadphase's own pair
    // search is wasted: it would walk both trees for every box that moves.
    broadphase.m_deferedcollide = true;
}

CollisionScene::~CollisionScene() {
    proxies.ForEach([&](ColliderProxy& proxy) { world.removeCollisionObject(&proxy.object); });
}

ColliderProxy& CollisionScene::Add(Collider& collider, std::uint64_t serial, GameObject* owner) {
    ColliderProxy& proxy = proxies.Make();
    proxy.collider = &collider;
    proxy.serial = serial;
    proxy.owner = owner;
    proxy.trigger = collider.IsTrigger();
    proxy.layer = collider.GetGameObject().Layer();
    proxy.object.setUserPointer(&proxy);
    // Colliders are never simulated here; rigid bodies live in their own dynamics world.
    proxy.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    proxy.object.setActivationState(DISABLE_SIMULATION);
    Insert(proxy);
    return proxy;
}

void CollisionScene::Remove(ColliderProxy& proxy) {
    LeaveNear(proxy);
    if (proxy.triggerLeaf) triggerTree.remove(proxy.triggerLeaf);
    world.removeCollisionObject(&proxy.object);
    proxies.Free(proxy);
}

void CollisionScene::TriggerChanged(ColliderProxy& proxy) {
    FileTrigger(proxy);
    RefreshNear(proxy);
}

void CollisionScene::Fit(ColliderProxy& proxy, bool force, const Vec3& step) {
    btVector3 min, max;
    proxy.shape.shape->getAabb(proxy.object.getWorldTransform(), min, max);
    if (!force && Inside(min, max, proxy.fatMin, proxy.fatMax)) return;
    // The slack grows with the shape, so that big volumes re-query as rarely as small ones. The
    // box also reaches ahead along the collider's last step, so that a steady walk refits every
    // several moves while the box grows on one side only; a jump (a teleport) reaches only so
    // far.
    const btScalar slack = std::max(btScalar(0.5), (max - min).length() * btScalar(0.05));
    const float stepLength = glm::length(step);
    const Vec3 ahead = stepLength > 0
                           ? step * (std::min(stepLength * kLookAhead, kMaxAhead) / stepLength)
                           : Vec3(0);
    proxy.fatMin = min - btVector3(slack, slack, slack) + ToBt(glm::min(ahead, Vec3(0)));
    proxy.fatMax = max + btVector3(slack, slack, slack) + ToBt(glm::max(ahead, Vec3(0)));
    broadphase.setAabb(proxy.object.getBroadphaseHandle(), proxy.fatMin, proxy.fatMax, &dispatcher);
    FileTrigger(proxy);
    RefreshNear(proxy);
}

void CollisionScene::FileTrigger(ColliderProxy& proxy) {
    if (!proxy.trigger) {
        if (proxy.triggerLeaf) triggerTree.remove(proxy.triggerLeaf);
        proxy.triggerLeaf = nullptr;
        return;
    }
    btDbvtVolume box = btDbvtVolume::FromMM(proxy.fatMin, proxy.fatMax);
    if (proxy.triggerLeaf)
        triggerTree.update(proxy.triggerLeaf, box);
    else
        proxy.triggerLeaf = triggerTree.insert(box, &proxy);
}

void CollisionScene::RefreshNear(ColliderProxy& proxy) {
    LeaveNear(proxy);
    proxy.remade = true;
    const auto link = [&](ColliderProxy& other) {
        if (&other == &proxy || !MayTouch(proxy, other, matrix)) return;
        proxy.near.push_back({&other, static_cast<std::uint32_t>(other.near.size())});
        other.near.push_back({&proxy, static_cast<std::uint32_t>(proxy.near.size() - 1)});
    };
    if (proxy.trigger) {
        ForEachNear(proxy.fatMin, proxy.fatMax, link);
        return;
    }
    // A solid collider can touch only triggers: the small tree of their boxes holds them all.
    struct Visit : btDbvt::ICollide {
        explicit Visit(const decltype(link)& found) : found(found) {}
        void Process(const btDbvtNode* leaf) override {
            found(*static_cast<ColliderProxy*>(leaf->data));
        }
        const decltype(link)& found;
    } visit(link);
    triggerTree.collideTV(triggerTree.m_root, btDbvtVolume::FromMM(proxy.fatMin, proxy.fatMax),
                          visit);
}

void CollisionScene::LeaveNear(ColliderProxy& proxy) {
    for (const NearLink& link : proxy.near) Unlink(*link.other, link.back);
    proxy.near.clear();
}

void CollisionScene::Move(ColliderProxy& proxy, bool relink) {
    const Vec3 before = proxy.position;
    Place(proxy);
    const Vec3 step = proxy.position - before;
    proxy.travel += glm::length(step);
    Fit(proxy, relink, step);
}

bool CollisionScene::ScaleChanged(const ColliderProxy& proxy) {
    return !SameScale(WorldScale(proxy.collider->GetTransform()), proxy.scale);
}

void CollisionScene::Rebuild(ColliderProxy& proxy) {
    world.removeCollisionObject(&proxy.object);
    Insert(proxy);
}

void CollisionScene::Insert(ColliderProxy& proxy) {
    proxy.scale = WorldScale(proxy.collider->GetTransform());
    proxy.shape = proxy.collider->BuildShape(proxy.scale);
    proxy.object.setCollisionShape(proxy.shape.shape.get());
    proxy.reach = BoundingRadius(proxy.shape);
    Place(proxy);
    world.addCollisionObject(&proxy.object);
    Fit(proxy, true, Vec3(0));
}

void CollisionScene::Place(ColliderProxy& proxy) {
    const Transform& transform = proxy.collider->GetTransform();
    proxy.rotation = transform.Rotation();
    proxy.position = transform.Position() + proxy.rotation * proxy.shape.offset;
    proxy.object.setWorldTransform(ToBt(proxy.position, proxy.rotation));
}

void CollisionScene::Maintain() {
    // The step's upkeep, without the deferred pair search of every moved box against both trees.
    broadphase.m_deferedcollide = false;
    broadphase.calculateOverlappingPairs(&dispatcher);
    broadphase.m_deferedcollide = true;
    triggerTree.optimizeIncremental(1);
    Rebalance();
}

void CollisionScene::FollowMatrix() {
    if (matrix.Version() == matrixVersion) return;
    matrixVersion = matrix.Version();
    proxies.ForEach([&](ColliderProxy& proxy) { RefreshNear(proxy); });
}

// Settled colliders join the static tree one at a time, each beside its nearest neighbour: a tree
// grown so in the order a base was built can be nearly as deep as it has leaves, and a removal
// refits the whole path above its leaf. The tree is built anew once it holds twice its fewest
// leaves since it was last built, so each collider pays for a constant share of the builds.
void CollisionScene::Rebalance() {
    constexpr int kFewest = 64;  // below this many the depth does not matter
    btDbvt& settled = broadphase.m_sets[1];
    fewestSettled = std::min(fewestSettled, settled.m_leaves);
    if (settled.m_leaves < 2 * std::max(fewestSettled, kFewest)) return;
    settled.optimizeTopDown();
    fewestSettled = settled.m_leaves;
}

}  // namespace engine
