/*
 * Runs one world's frames and governs the life of its objects. Step works through systems, posted
 * tasks, starts, fixed steps, updates, routines and late updates in a set order, then removes what
 * was destroyed before the systems' AfterFrame. Destroy only marks or queues, so raw pointers stay
 * usable until DestroyPending, which runs the handlers, sweeps the lists that hold such pointers
 * and only then frees the memory. The queue of posted tasks alone is guarded by a mutex.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxFixedStepsPerFrame = 10;
}

World::World(Role role, WorldOptions options)
    : role(role), name(std::move(options.name)), random(options.seed) {
    if (!options.simulatedWallClock) clock.UseRealWallClock();
    log.SetEcho(options.logEcho);
    log.SetCapture(options.logCapture);
    if (!name.empty()) log.SetPrefix("[" + name + "] ");
}

World::~World() {
    // Destroy only queues, so the map does not change under this loop, and children go with their
    // roots. The statics are cleared after the objects because destroy handlers may still use
    // them.
    for (const auto& [id, object] : objects)
        if (!object->Parent()) Destroy(object.get());
    DestroyPending();
    systems.clear();
    statics.clear();
}

GameObject& World::CreateObject(std::string objectName, GameObject* parent, bool active) {
    auto object = std::make_unique<GameObject>(*this, std::move(objectName), nextObjectId++);
    GameObject& made = *object;
    made.activeSelf = active;
    made.scene = activeScene;
    // The id is read through `made` because `object` is moved from in the same call. Ids rise, so
    // walks over the map meet objects in creation order; the stored iterator stays valid until
    // this entry is erased.
    made.entry = objects.emplace(made.id, std::move(object)).first;
    made.listed = true;
    if (parent) made.transform.SetParent(parent, false);
    return made;
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroying) return;
    // The whole subtree is marked at once but only its top is queued. A later Destroy of a
    // descendant then returns early, and searches skip the marked objects from now on.
    object->VisitSubtree([](GameObject& o) { o.destroying = true; });
    pendingObjects.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed) return;
    // A queued component carries no mark of its own, so the list is searched for duplicates.
    if (std::find(pendingComponents.begin(), pendingComponents.end(), component) ==
        pendingComponents.end())
        pendingComponents.push_back(component);
}

void World::KeepAcrossScenes(GameObject& object) {
    GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    // Only the topmost object is marked, since UnloadSceneObjects looks at roots alone.
    root->keptAcrossScenes = true;
}

GameObject* World::FindObject(std::string_view objectName) const {
    for (const auto& [id, object] : objects)
        if (object->name == objectName && Findable(*object, false)) return object.get();
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& [id, object] : objects)
        if (!object->Parent()) roots.push_back(object.get());
    return roots;
}

void World::UnloadSceneObjects(int scene) {
    for (GameObject* root : RootObjects())
        if (root->scene == scene && !root->keptAcrossScenes) Destroy(root);
}

void World::AddSystem(WorldSystem& system) {
    if (std::find(systems.begin(), systems.end(), &system) == systems.end())
        systems.push_back(&system);
}

void World::RemoveSystem(WorldSystem& system) {
    std::erase(systems, &system);
}

void World::Post(std::function<void()> task) {
    std::lock_guard lock(postedMutex);
    posted.push_back(std::move(task));
}

void World::TakeChangedTransforms(std::vector<GameObject*>& into) {
    into.clear();
    into.swap(changedTransforms);
    // With the flag cleared, the next change can queue the object again.
    for (GameObject* object : into) object->changeQueued = false;
}

void World::Run(double seconds, double frame) {
    // Whole frames; the last one is shortened so that exactly `seconds` pass. Frame ends are
    // taken from one timeline, so rounding never adds up.
    const std::int64_t start = clock.TimeNanos();
    // With 0.04 seconds and frames of 1/60, the frames end 16666667, 33333333 and 40000000 ns
    // after the start. Zero or negative seconds run no frame.
    const std::int64_t end = start + std::llround(seconds * 1e9);
    for (long long i = 1; clock.TimeNanos() < end; ++i) {
        const std::int64_t next =
            std::min<std::int64_t>(end, start + std::llround(i * frame * 1e9));
        Step(static_cast<double>(next - clock.TimeNanos()) * 1e-9);
    }
}

void World::Step(double dt) {
    clock.BeginFrame(dt);
    // Indexing keeps the loop valid when a system adds another one and the vector grows.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->BeforeFrame(*this);
    DrainPosted();
    RunPendingStarts();

    fixedAccumulator += dt;
    int steps = 0;
    // The 1e-9 lets a step run that rounding left a hair short. With a fixed step of 0.02, a frame
    // of 0.05 runs two steps and carries 0.01 over.
    while (fixedAccumulator + 1e-9 >= clock.FixedDeltaTime() && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator -= clock.FixedDeltaTime();
        ++steps;
        fixedPhase.Run();
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep(*this);
        RunPendingStarts();
    }
    // At a fixed step of 0.02, a frame of 0.5 owes 25 steps, runs 10 and drops the other 15.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = 0;  // a long frame is not caught up

    framePhase.Run();
    routines.Resume(clock.Time(), clock.FrameCount());
    latePhase.Run();
    DestroyPending();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->AfterFrame(*this);
}

void World::Register(Component& component) {
    component.order = nextComponentOrder++;
}

void World::JoinPhases(Component& component) {
    fixedPhase.Join(component);
    framePhase.Join(component);
    latePhase.Join(component);
}

void World::QueueStart(Component& component) {
    if (component.startQueued) return;
    component.startQueued = true;
    startQueue.push_back(&component);
}

void World::RunPendingStarts() {
    // Starts may make objects whose components start in the same pass.
    while (!startQueue.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue);
        for (Component* c : batch) {
            c->startQueued = false;
            // An inactive component leaves the queue unstarted; its cleared startQueued flag
            // allows it to be queued again later.
            if (c->destroyed || c->started || !c->IsActiveAndEnabled()) continue;
            // Set before the call, so that queueing the component again from within its own Start
            // has no effect.
            c->started = true;
            c->Start();
            JoinPhases(*c);
        }
    }
}

void World::DrainPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postedMutex);
        // The tasks run outside the lock, so a task may call Post without deadlock; what it posts
        // waits for the next drain.
        tasks.swap(posted);
    }
    for (auto& task : tasks) task();
}

void World::DestroyPending() {
    // Destroy handlers may destroy more; drain everything in this frame.
    while (!pendingObjects.empty() || !pendingComponents.empty()) {
        // Swapping gives handlers an empty list to add to while this batch is walked; the outer
        // loop picks up the additions.
        destroyingComponents.swap(pendingComponents);
        for (Component* c : destroyingComponents) {
            if (c->destroyed || c->owner->destroying) continue;  // goes with its object
            c->Halt();
            c->RunDestroy();
            auto& owned = c->owner->components;
            auto it = std::find_if(owned.begin(), owned.end(),
                                   [&](const auto& p) { return p.get() == c; });
            // Ownership moves out rather than ending here, because the phase lists and the start
            // queue may still point at the component.
            freedComponents.push_back(std::move(*it));
            owned.erase(it);
        }
        destroyingComponents.clear();
        destroyingObjects.swap(pendingObjects);
        for (GameObject* object : destroyingObjects) {
            // Already freed with an ancestor queued before it (still in memory until we return).
            if (!object->listed) continue;
            object->transform.DetachFromParent();
            DestroyNow(*object);
            object->VisitSubtree([&](GameObject& o) {
                // The pointer must be moved out before the entry is erased, or the erase would
                // free the object in the middle of the visit.
                freedObjects.push_back(std::move(o.entry->second));
                objects.erase(o.entry);
                o.listed = false;
            });
        }
        destroyingObjects.clear();
    }
    if (freedObjects.empty() && freedComponents.empty()) return;
    // Every list of raw pointers is swept while the memory is still there, since the tests read
    // flags inside the removed objects.
    fixedPhase.ForgetDestroyed();
    framePhase.ForgetDestroyed();
    latePhase.ForgetDestroyed();
    std::erase_if(startQueue, [](Component* c) { return c->destroyed; });
    std::erase_if(changedTransforms, [](GameObject* o) { return o->destroying; });
    freedComponents.clear();
    // Children are owned by the world, not by their parents: unlink before freeing (parents come
    // before their children here).
    for (auto& object : freedObjects) {
        object->transform.children.clear();
        object.reset();
    }
    freedObjects.clear();
}

void World::DestroyNow(GameObject& root) {
    // Disable the whole subtree first, then destroy it, parents before children.
    root.VisitSubtree([](GameObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) o.components[i]->Halt();
    });
    root.VisitSubtree([](GameObject& o) {
        for (std::size_t i = 0; i < o.components.size(); ++i) o.components[i]->RunDestroy();
        o.EndLife();
    });
}

void World::NoteTransformChanged(GameObject& object) {
    // An object is listed once between two takes, however often it moves, and one being destroyed
    // is not added after its removal has begun.
    if (!object.transformWatched || object.changeQueued || object.destroying) return;
    object.changeQueued = true;
    changedTransforms.push_back(&object);
}

}  // namespace engine
