#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class CollisionScene;
struct ColliderProxy;

// Trigger contacts, kept as pairs on the colliders themselves and re-tested only for colliders
// that moved or changed since the last pass, against their neighbour lists: a step costs what is
// near the moving colliders, whatever the number of still ones. Each tested pair keeps how far
// its colliders may move before its answer could change, so a moving collider tests only the
// pairs its travel has used up. Events are queued and then delivered, exits before enters.
class TriggerTracker {
public:
    void MarkDirty(ColliderProxy& proxy);
    // A collider leaves the physics: each of its contacts ends, announced by exit events or (for
    // a collider being torn down) silently, with its queued events dropped.
    void Forget(ColliderProxy& proxy, bool announce);
    // Re-tests the contacts of every collider marked since the last pass.
    void Evaluate(CollisionScene& scene);
    // Delivers queued events; a delivery started inside a handler leaves the rest to the outer one.
    void Deliver();

private:
    struct Event {
        bool enter;
        Collider* a;
        Collider* b;
    };

    void Retest(ColliderProxy& proxy, CollisionScene& scene);
    void Join(ColliderProxy& proxy, ColliderProxy& other);  // a contact begins
    void Part(ColliderProxy& proxy, ColliderProxy& other);  // a contact ends
    static void Send(Collider& self, Collider& other, bool enter);

    std::vector<ColliderProxy*> dirty, batch;             // batch: the pass's share of dirty
    std::vector<ColliderProxy*> found, settled, changes;  // scratch of Retest
    std::vector<Event> exits, enters, queue;
    std::uint64_t pass = 0;
    bool delivering = false;
};

}  // namespace engine
