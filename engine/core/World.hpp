#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PhaseList.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/WorldSystem.hpp"

namespace engine {

struct WorldOptions {
    std::string name;                // prefix of the world's log lines
    std::uint64_t seed = 1;          // random source
    bool simulatedWallClock = true;  // real programs switch to the wall clock
    bool logEcho = true;
    bool logCapture = false;
};

// One role's runtime: its objects, clock, random source, log, systems and every piece of state
// the game treats as static. Several worlds live in one process without sharing anything.
class World {
public:
    enum class Role { Server, Client };

    explicit World(Role role, WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Role GetRole() const { return role; }
    const std::string& Name() const { return name; }

    // Set by the networking layer while this world's server listens or its client connects.
    bool ServerActive() const { return serverActive; }
    bool ClientActive() const { return clientActive; }
    void SetServerActive(bool value) { serverActive = value; }
    void SetClientActive(bool value) { clientActive = value; }

    // Objects -----------------------------------------------------------------
    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr,
                             bool active = true);
    // Takes effect at the end of the frame; destroying twice is harmless.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // The object's root survives scene loads.
    void KeepAcrossScenes(GameObject& object);

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    GameObject* FindObject(std::string_view name) const;  // first active object with the name
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return objects.size(); }

    // Scenes: roots made while a scene is active belong to it; unloading destroys them.
    int ActiveScene() const { return activeScene; }
    void SetActiveScene(int scene) { activeScene = scene; }
    void UnloadSceneObjects(int scene);

    // Frames ------------------------------------------------------------------
    void Step(double dt);
    // Steps frames of `frame` seconds until `seconds` have passed.
    void Run(double seconds, double frame = 1.0 / 60);

    Clock& GetClock() { return clock; }
    const Clock& GetClock() const { return clock; }
    Random& GetRandom() { return random; }
    Log& GetLog() { return log; }
    RoutineScheduler& Routines() { return routines; }

    // Per-world "static" state: one T per world, made on first use (from the arguments of that
    // first call), gone with the world after its objects.
    template <class T, class... Args>
    T& Statics(Args&&... firstUseArgs);

    void AddSystem(WorldSystem& system);
    void RemoveSystem(WorldSystem& system);

    // Runs `task` on this world's main loop at the start of the next frame; safe from any thread.
    void Post(std::function<void()> task);

    // Objects whose transforms changed and that asked to be watched (colliders), since the last
    // call. `into` is cleared and trades buffers with the world's list, so that neither side
    // allocates again once both have grown.
    void TakeChangedTransforms(std::vector<GameObject*>& into);

private:
    friend class GameObject;
    friend class Component;

    static bool Findable(const GameObject& object, bool includeInactive) {
        return !object.IsDestroying() && (includeInactive || object.ActiveInHierarchy());
    }
    void Register(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void JoinPhases(Component& component);
    void DrainPosted();
    void DestroyPending();
    void DestroyNow(GameObject& object);
    void NoteTransformChanged(GameObject& object);

    Role role;
    std::string name;
    bool serverActive = false;
    bool clientActive = false;
    Clock clock;
    Random random;
    Log log;
    RoutineScheduler routines{log};

    std::map<std::uint64_t, std::unique_ptr<GameObject>> objects;
    std::uint64_t nextObjectId = 1;
    int activeScene = 0;
    double fixedAccumulator = 0;

    std::uint64_t nextComponentOrder = 1;
    PhaseList fixedPhase{&Component::wantsFixedUpdate, &Component::FixedUpdate, 1};
    PhaseList framePhase{&Component::wantsUpdate, &Component::Update, 2};
    PhaseList latePhase{&Component::wantsLateUpdate, &Component::LateUpdate, 4};
    std::vector<Component*> startQueue;
    std::vector<GameObject*> pendingObjects;
    std::vector<Component*> pendingComponents;
    // The removal's work lists keep their room from frame to frame: a frame that removes
    // thousands of objects then asks the allocator for no large block, and so never makes it
    // merge the many small blocks the removal has just given back.
    std::vector<GameObject*> destroyingObjects;
    std::vector<Component*> destroyingComponents;
    std::vector<std::unique_ptr<GameObject>> freedObjects;
    std::vector<std::unique_ptr<Component>> freedComponents;
    std::vector<GameObject*> changedTransforms;
    std::vector<WorldSystem*> systems;

    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;

    std::unordered_map<std::type_index, std::shared_ptr<void>> statics;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& [id, object] : objects) {
        if (!Findable(*object, includeInactive)) continue;
        for (T* component : object->template GetComponents<T>()) found.push_back(component);
    }
    return found;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    // Stops at the first match; callers look for one every frame until it exists.
    for (const auto& [id, object] : objects) {
        if (!Findable(*object, includeInactive)) continue;
        if (T* found = object->template GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T, class... Args>
T& World::Statics(Args&&... firstUseArgs) {
    auto& slot = statics[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(std::forward<Args>(firstUseArgs)...);
    return *static_cast<T*>(slot.get());
}

}  // namespace engine
