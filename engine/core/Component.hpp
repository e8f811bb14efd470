#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/EventArgs.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"

namespace engine {

class Collider;
class FieldReader;
class GameObject;
class Transform;
class World;

// Behaviour attached to an object. Callbacks run in the usual order: Awake → OnEnable → Start
// (before the first frame in which it is active) → FixedUpdate / Update / LateUpdate → OnDisable
// → OnDestroy.
class Component : public Lifetime {
public:
    virtual ~Component();

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed; }

    // Timed routines stop when this component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Sets fields from authored data (templates); unknown or malformed fields are errors. It only
    // reads fields: the catalogue runs it on a detached copy to check the data at load time.
    virtual void Configure(const FieldReader& fields);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the world that the type has no such callback, so that it is not
    // called again.
    virtual void FixedUpdate() { wantsFixedUpdate = false; }
    virtual void Update() { wantsUpdate = false; }
    virtual void LateUpdate() { wantsLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Delivered by the physics layer and by named events.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    // Binds a handler to a named event of this object (animation events call methods by name).
    void BindEvent(std::string name, std::function<void(const EventArgs&)> handler);

private:
    friend class GameObject;
    friend class PhaseList;
    friend class World;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    // Stops its routines and runs OnDisable: on deactivation, and first when it is destroyed.
    void Halt();
    // Runs OnDestroy (if it woke) and lets its Refs expire.
    void RunDestroy();
    bool HandleEvent(std::string_view name, const EventArgs& args);

    GameObject* owner = nullptr;
    bool wantsFixedUpdate = true;
    bool wantsUpdate = true;
    bool wantsLateUpdate = true;
    bool enabled = true;
    bool awoken = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool started = false;
    bool startQueued = false;
    bool destroyed = false;
    std::uint8_t listedIn = 0;  // the world's phase lists that hold it
    std::uint64_t order = 0;    // when it was added, among all of its world's components
    std::unordered_map<std::string, std::function<void(const EventArgs&)>> events;
};

}  // namespace engine
