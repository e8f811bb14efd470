/*
 * Runs a component's life cycle and forwards its routine calls to the world's scheduler. The flags
 * awoken, enabledCalled and destroyed guard the hooks, so repeated calls do not run Awake twice or
 * unbalance OnEnable and OnDisable.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

World& Component::GetWorld() const {
    return owner->GetWorld();
}

void Component::SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    // Here only the flag is stored; RunEnable reads it when it is called later.
    if (!awoken || destroyed || !owner->ActiveInHierarchy()) return;
    if (value)
        RunEnable();
    else
        RunDisable();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World& world = GetWorld();
    // The caller gets a default handle, and the routine is dropped.
    if (destroyed || !owner->ActiveInHierarchy()) {
        world.GetLog().Warning("routine not started: object '" + owner->Name() + "' is inactive");
        return {};
    }
    const Clock& clock = world.GetClock();
    return world.Routines().Start(this, std::move(routine), clock.Time(), clock.FrameCount());
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return GetWorld().Routines().IsRunning(handle);
}

void Component::Configure(const FieldReader&) {}

void Component::BindEvent(std::string name, std::function<void(const EventArgs&)> handler) {
    // Binding a name again replaces its earlier handler.
    events[std::move(name)] = std::move(handler);
}

bool Component::HandleEvent(std::string_view name, const EventArgs& args) {
    auto found = events.find(std::string(name));
    if (found == events.end()) return false;
    found->second(args);
    return true;
}

void Component::RunAwake() {
    if (awoken) return;
    // Set before Awake, so a nested call cannot run it again.
    awoken = true;
    Awake();
}

void Component::RunEnable() {
    if (!enabled || enabledCalled || destroyed) return;
    enabledCalled = true;
    OnEnable();
    // A component that has not started is queued for its start; one enabled again joins the phases
    // directly.
    if (!started)
        GetWorld().QueueStart(*this);
    else
        GetWorld().JoinPhases(*this);
}

void Component::RunDisable() {
    if (!enabledCalled) return;
    enabledCalled = false;
    OnDisable();
}

void Component::Halt() {
    // RunDisable stops no routines by itself, so Halt does it first.
    StopAllRoutines();
    RunDisable();
}

void Component::RunDestroy() {
    // Set first, so that SetEnabled called from OnDestroy cannot run the enable or disable hooks.
    destroyed = true;
    if (owner) owner->ForgetFoundComponents();
    // A component that never woke gets no OnDestroy, but its life still ends below.
    if (awoken) OnDestroy();
    EndLife();
}

}  // namespace engine
