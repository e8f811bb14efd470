#include "engine/physics/TriggerTracker.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionMatrix.hpp"
#include "engine/physics/CollisionScene.hpp"
#include "engine/physics/Narrowphase.hpp"

namespace engine {

namespace {
bool BySerial(const ColliderProxy* a, const ColliderProxy* b) {
    return a->serial < b->serial;
}

bool MayTouch(const ColliderProxy& a, const ColliderProxy& b, const CollisionMatrix& matrix) {
    if (!a.trigger && !b.trigger) return false;
    if (a.owner == b.owner) return false;  // one body
    return matrix.Collide(a.layer, b.layer);
}

void Link(ColliderProxy& a, ColliderProxy& b) {
    a.touching.insert(std::lower_bound(a.touching.begin(), a.touching.end(), &b, BySerial), &b);
    b.touching.insert(std::lower_bound(b.touching.begin(), b.touching.end(), &a, BySerial), &a);
}

void Unlink(ColliderProxy& from, const ColliderProxy& other) {
    auto it = std::lower_bound(from.touching.begin(), from.touching.end(), &other, BySerial);
    if (it != from.touching.end() && *it == &other) from.touching.erase(it);
}
}  // namespace

void TriggerTracker::MarkDirty(ColliderProxy& proxy) {
    if (proxy.dirty) return;
    proxy.dirty = true;
    dirty.push_back(&proxy);
}

void TriggerTracker::Forget(ColliderProxy& proxy, bool announce) {
    if (proxy.dirty) std::erase(dirty, &proxy);
    for (ColliderProxy* other : proxy.touching) {
        Unlink(*other, proxy);
        if (announce) queue.push_back({false, proxy.collider, other->collider});
    }
    proxy.touching.clear();
    if (!announce) {
        Collider* gone = proxy.collider;
        std::erase_if(queue, [&](const Event& e) { return e.a == gone || e.b == gone; });
    }
}

void TriggerTracker::Evaluate(CollisionScene& scene, const CollisionMatrix& matrix) {
    ++pass;
    // The two lists trade places, so that neither allocates again once grown.
    batch.clear();
    batch.swap(dirty);
    std::sort(batch.begin(), batch.end(), BySerial);
    for (ColliderProxy* proxy : batch) {
        Retest(*proxy, scene, matrix);
        proxy->dirty = false;
        proxy->evaluatedStep = pass;
    }
    queue.insert(queue.end(), exits.begin(), exits.end());
    queue.insert(queue.end(), enters.begin(), enters.end());
    exits.clear();
    enters.clear();
}

void TriggerTracker::Retest(ColliderProxy& proxy, CollisionScene& scene,
                            const CollisionMatrix& matrix) {
    // Pairs with a collider already re-tested in this pass were settled from its side.
    found.clear();
    const PlacedShape self = Placed(proxy);
    for (const NearLink& link : proxy.near) {
        ColliderProxy* other = link.other;
        if (other->evaluatedStep == pass || !MayTouch(proxy, *other, matrix)) continue;
        if (ShapesOverlap(self, Placed(*other), scene.Bullet())) found.push_back(other);
    }
    std::sort(found.begin(), found.end(), BySerial);

    std::vector<ColliderProxy*>& before = settled;
    before.clear();
    for (ColliderProxy* other : proxy.touching)
        if (other->evaluatedStep != pass) before.push_back(other);
    auto now = found.begin();
    auto was = before.begin();
    while (now != found.end() || was != before.end()) {
        if (was == before.end() || (now != found.end() && (*now)->serial < (*was)->serial)) {
            Link(proxy, **now);
            enters.push_back({true, proxy.collider, (*now)->collider});
            ++now;
        } else if (now == found.end() || (*was)->serial < (*now)->serial) {
            Unlink(proxy, **was);
            Unlink(**was, proxy);
            exits.push_back({false, proxy.collider, (*was)->collider});
            ++was;
        } else {
            ++now;
            ++was;
        }
    }
}

void TriggerTracker::Deliver() {
    if (delivering) return;
    delivering = true;
    // Handlers may queue more (a collider switched off inside a handler); index, do not iterate.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Event event = queue[i];
        Send(*event.a, *event.b, event.enter);
        Send(*event.b, *event.a, event.enter);
    }
    queue.clear();
    delivering = false;
}

void TriggerTracker::Send(Collider& self, Collider& other, bool enter) {
    GameObject& object = self.GetGameObject();
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        if (component.IsDestroyed()) continue;
        if (enter)
            component.OnTriggerEnter(other);
        else
            component.OnTriggerExit(other);
    }
}

}  // namespace engine
