#include "engine/physics/TriggerTracker.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionScene.hpp"
#include "engine/physics/Narrowphase.hpp"

namespace engine {

namespace {
bool BySerial(const ColliderProxy* a, const ColliderProxy* b) {
    return a->serial < b->serial;
}

void Link(ColliderProxy& a, ColliderProxy& b) {
    a.touching.insert(std::lower_bound(a.touching.begin(), a.touching.end(), &b, BySerial), &b);
    b.touching.insert(std::lower_bound(b.touching.begin(), b.touching.end(), &a, BySerial), &a);
}

void Unlink(ColliderProxy& from, const ColliderProxy& other) {
    auto it = std::lower_bound(from.touching.begin(), from.touching.end(), &other, BySerial);
    if (it != from.touching.end() && *it == &other) from.touching.erase(it);
}

bool Touches(const ColliderProxy& proxy, const ColliderProxy& other) {
    return std::binary_search(proxy.touching.begin(), proxy.touching.end(), &other, BySerial);
}

struct Verdict {
    bool touching;
    double slack;  // how far the two may move, together, before the answer could change
};

// Spheres about the two shapes answer most pairs, with the slack that they leave: apart, or one
// held inside a sphere trigger. The exact test answers the rest, with no slack.
Verdict Test(const PlacedShape& self, const ColliderProxy& a, ColliderProxy& b,
             CollisionScene& scene) {
    const float apart = glm::length(a.position - b.position);
    // Rounding room between the two ways to answer; unbounded (no answer) for height fields.
    const float room = 1e-4f * (1 + apart + a.reach + b.reach);
    const float gap = apart - a.reach - b.reach;
    if (gap > room) return {false, gap - room};
    const auto held = [&](const ColliderProxy& outer, const ColliderProxy& inner) {
        return outer.shape.kind == ShapeKind::Sphere ? outer.shape.radius - apart - inner.reach
                                                     : -room;
    };
    const float depth = std::max(held(a, b), held(b, a));
    if (depth > room) return {true, depth - room};
    return {ShapesOverlap(self, Placed(b), scene.Bullet()), 0};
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

void TriggerTracker::Evaluate(CollisionScene& scene) {
    ++pass;
    // The two lists trade places, so that neither allocates again once grown.
    batch.clear();
    batch.swap(dirty);
    std::sort(batch.begin(), batch.end(), BySerial);
    for (ColliderProxy* proxy : batch) {
        Retest(*proxy, scene);
        proxy->dirty = false;
    }
    queue.insert(queue.end(), exits.begin(), exits.end());
    queue.insert(queue.end(), enters.begin(), enters.end());
    exits.clear();
    enters.clear();
}

void TriggerTracker::Retest(ColliderProxy& proxy, CollisionScene& scene) {
    // A neighbour list made again is checked whole against the contacts; otherwise only the
    // pairs that this collider's travel may have changed are tested. A pair tested from its
    // other side in this pass is settled.
    const bool whole = proxy.remade;
    proxy.remade = false;
    found.clear();
    changes.clear();
    const PlacedShape self = Placed(proxy);
    for (NearLink& link : proxy.near) {
        ColliderProxy& other = *link.other;
        if (link.testedPass == pass) {
            if (whole && Touches(proxy, other)) found.push_back(&other);
            continue;
        }
        if (!whole && proxy.travel < link.due) continue;
        const Verdict verdict = Test(self, proxy, other, scene);
        NearLink& twin = other.near[link.back];
        link.testedPass = twin.testedPass = pass;
        link.due = proxy.travel + verdict.slack / 2;
        twin.due = other.travel + verdict.slack / 2;
        if (whole) {
            if (verdict.touching) found.push_back(&other);
        } else if (verdict.touching != Touches(proxy, other)) {
            changes.push_back(&other);
        }
    }
    if (!whole) {
        // Each change flips the pair's contact.
        std::sort(changes.begin(), changes.end(), BySerial);
        for (ColliderProxy* other : changes) {
            if (Touches(proxy, *other)) {
                Part(proxy, *other);
            } else {
                Join(proxy, *other);
            }
        }
        return;
    }
    std::sort(found.begin(), found.end(), BySerial);
    std::vector<ColliderProxy*>& before = settled;
    before.assign(proxy.touching.begin(), proxy.touching.end());
    auto now = found.begin();
    auto was = before.begin();
    while (now != found.end() || was != before.end()) {
        if (was == before.end() || (now != found.end() && (*now)->serial < (*was)->serial)) {
            Join(proxy, **now);
            ++now;
        } else if (now == found.end() || (*was)->serial < (*now)->serial) {
            Part(proxy, **was);
            ++was;
        } else {
            ++now;
            ++was;
        }
    }
}

void TriggerTracker::Join(ColliderProxy& proxy, ColliderProxy& other) {
    Link(proxy, other);
    enters.push_back({true, proxy.collider, other.collider});
}

void TriggerTracker::Part(ColliderProxy& proxy, ColliderProxy& other) {
    Unlink(proxy, other);
    Unlink(other, proxy);
    exits.push_back({false, proxy.collider, other.collider});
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
