/*
 * Runs a controller's state machine for one object. Update scales the frame's time and hands it to
 * Advance, which for each layer moves the time on, fires the events passed and then takes at most
 * one transition; ApplyTracks poses the object and its children once the layers are done.
 * SetController fills values and layers to match the controller's parameters and layers, index for
 * index, so indexes stored in the controller address them directly. With no controller both are
 * empty and the range checks refuse every layer number.
 */
#include "engine/present/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

using Type = AnimatorController::Parameter::Type;

void Animator::Configure(const FieldReader& fields) {
    fields.Require("controller", controllerName);
    fields.Read("speed", speed);
}

void Animator::Awake() {
    Resolve();
}

void Animator::Start() {
    Resolve();
}

// Leaves a controller that is already set alone, so the call from Start changes nothing once Awake
// has succeeded. A failed lookup logs an error and passes null on, which leaves the animator idle
// until Start tries again.
void Animator::Resolve() {
    if (controller || controllerName.empty()) return;
    auto found = Presentation::Of(GetWorld()).Animators().Find(controllerName);
    if (!found)
        GetWorld().GetLog().Error("animator '" + GetGameObject().Name() + "': no controller '" +
                                  controllerName + "'");
    SetController(std::move(found));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    values.clear();
    layers.clear();
    if (!controller) return;
    for (const auto& p : controller->parameters) values.push_back(p.defaultValue);
    for (const auto& l : controller->layers) {
        // A new LayerState is at time 0 and fresh, so the default state's events at time 0 fire on
        // the first Advance.
        LayerState layer;
        layer.weight = l.weight;
        layer.state = l.defaultState;
        layers.push_back(layer);
    }
}

// Turns a name into an index into values, or -1 when there is no controller, no such parameter or
// one of another type; setters then do nothing and getters answer false or 0. A name is reported
// once per animator, whatever type was asked for, so a call made every frame does not flood the
// log.
int Animator::Parameter(std::string_view name, Type type) const {
    int index = controller ? controller->FindParameter(name) : -1;
    if (index >= 0 && controller->parameters[std::size_t(index)].type == type) return index;
    if (reported.emplace(name).second)
        GetWorld().GetLog().Warning("animator '" + GetGameObject().Name() + "': no parameter '" +
                                    std::string(name) + "' of that type");
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, Type::Bool); i >= 0) values[std::size_t(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, Type::Bool);
    return i >= 0 && values[std::size_t(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, Type::Float); i >= 0) values[std::size_t(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, Type::Float);
    return i >= 0 ? values[std::size_t(i)] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
    if (int i = Parameter(name, Type::Trigger); i >= 0) values[std::size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, Type::Trigger); i >= 0) values[std::size_t(i)] = 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller ? controller->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers[std::size_t(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount())
        layers[std::size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

std::string Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return controller->layers[std::size_t(layer)]
        .states[std::size_t(layers[std::size_t(layer)].state)]
        .name;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    // The layer is checked first because a missing layer's state name is empty and would otherwise
    // match an empty `state`.
    return layer >= 0 && layer < LayerCount() && CurrentStateName(layer) == state;
}

// A state that does not loop also goes past 1 while it waits for a transition: 3 seconds into a
// length of 2 gives 1.5.
float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    const LayerState& l = layers[std::size_t(layer)];
    return l.time / controller->layers[std::size_t(layer)].states[std::size_t(l.state)].length;
}

void Animator::Play(std::string_view state, int layer) {
    if (layer < 0 || layer >= LayerCount()) return;
    int index = controller->layers[std::size_t(layer)].FindState(state);
    if (index < 0) {
        GetWorld().GetLog().Warning("animator '" + GetGameObject().Name() + "': no state '" +
                                    std::string(state) + "'");
        return;
    }
    Enter(layers[std::size_t(layer)], index);
}

// Restarts the timeline even if the layer is already in that state. Marking it fresh lets events
// at time 0 fire, which the open lower bound in FireEvents would otherwise skip.
void Animator::Enter(LayerState& layer, int state) {
    layer.state = state;
    layer.time = 0;
    layer.fresh = true;
}

void Animator::FireEvents(LayerState& layer, const AnimatorController::State& state, float from,
                          float to) {
    // Every pass of the state's timeline that (from, to] touches; a fresh state includes 0.
    struct Due {
        float at;
        const AnimatorController::Event* event;
    };
    std::vector<Due> due;
    const float length = state.length;
    for (const auto& event : state.events) {
        if (!state.loop) {
            if ((event.time > from || (layer.fresh && event.time >= from)) && event.time <= to)
                due.push_back({event.time, &event});
            continue;
        }
        // Starts at the last pass whose event lies at or before `from`, but never below pass 0.
        // With length 1, an event at 0.5 and a step from 0.9 to 1.6, first is 0: 0.5 is already
        // past, 1.5 is due, and 2.5 ends the loop.
        long first = std::max(0L, long(std::floor((from - event.time) / length)));
        for (long pass = first;; ++pass) {
            float at = float(pass) * length + event.time;
            if (at > to) break;
            if (at > from || (layer.fresh && at >= from)) due.push_back({at, &event});
        }
    }
    // Passes were gathered event by event, so they need merging. Events at 0.2 and 0.8 in a loop
    // of length 1, stepped from 0.1 to 1.3, arrive as 0.2, 1.2, 0.8 and leave as 0.2, 0.8, 1.2.
    // Events due at the same moment keep their order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });
    // Taken once, so a handler that changes the layer's weight does not alter the events still to
    // be sent in this step.
    float weight = layer.weight;
    // A handler may destroy this object, so the reference is tested before each event and the rest
    // are dropped once it is empty.
    Ref<GameObject> self(&GetGameObject());
    for (const Due& d : due) {
        if (!self) return;
        EventArgs args{d.event->floatParameter, d.event->intParameter, d.event->stringParameter,
                       weight};
        GetGameObject().SendEvent(d.event->function, args);
    }
}

bool Animator::Holds(const AnimatorController::Transition& transition,
                     const LayerState& layer) const {
    if (transition.from >= 0 && transition.from != layer.state) return false;
    // An any-state transition does not re-enter its own target; otherwise a bool left on would
    // restart that state every frame.
    if (transition.from < 0 && transition.to == layer.state) return false;
    if (transition.hasExitTime) {
        // The layer's index comes from its address, so `layer` must be an element of `layers`, not
        // a copy.
        const auto& layerData = controller->layers[std::size_t(&layer - layers.data())];
        float length = layerData.states[std::size_t(layer.state)].length;
        // Unwrapped time is compared: with length 2 and exit time 0.9 this passes from 1.8 seconds
        // on, and in a loop it stays passed on later rounds.
        if (layer.time / length < transition.exitTime) return false;
    }
    // All conditions must hold. Greater and Less are strict, so a value equal to the threshold
    // fails both.
    for (const auto& c : transition.conditions) {
        float v = values[std::size_t(c.parameter)];
        switch (c.mode) {
            case AnimatorController::Condition::Mode::If:
                if (v == 0) return false;
                break;
            case AnimatorController::Condition::Mode::IfNot:
                if (v != 0) return false;
                break;
            case AnimatorController::Condition::Mode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorController::Condition::Mode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layerData = controller->layers[i];
        LayerState& layer = layers[i];
        const auto& state = layerData.states[std::size_t(layer.state)];
        float from = layer.time;
        layer.time += seconds * state.speed;
        // Events go out before transitions are tested, so those at the very end of a state still
        // fire when it is left in the same step, and parameters set by handlers count at once.
        FireEvents(layer, state, from, layer.time);
        layer.fresh = false;
        if (!controller) return;  // an event handler removed the controller

        // Any-state transitions first, then the current state's, in authored order; one a frame.
        const AnimatorController::Transition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const auto& transition : layerData.transitions)
                if ((pass == 0) == (transition.from < 0) && Holds(transition, layer)) {
                    taken = &transition;
                    break;
                }
        if (!taken) continue;
        // Only triggers tested by the taken transition are used up. Layers run in order, so a
        // later layer no longer sees a trigger that an earlier one used in this step.
        for (const auto& c : taken->conditions)
            if (controller->parameters[std::size_t(c.parameter)].type == Type::Trigger)
                values[std::size_t(c.parameter)] = 0;
        Enter(layer, taken->to);
    }
    ApplyTracks();
}

void Animator::ApplyTracks() {
    // Layers are applied in order, each blending from the transform's current value towards its
    // own by weight. A position of 0 with a track value of 10 and weight 0.25 becomes 2.5, and the
    // next layer starts from there.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerState& layer = layers[i];
        if (layer.weight <= 0) continue;
        const auto& state = controller->layers[i].states[std::size_t(layer.state)];
        // A loop wraps, so 2.25 seconds in a length of 1 samples at 0.25; other states hold their
        // final pose.
        float local =
            state.loop ? std::fmod(layer.time, state.length) : std::min(layer.time, state.length);
        for (const auto& track : state.tracks) {
            GameObject* target =
                track.path.empty() ? &GetGameObject() : GetGameObject().FindChild(track.path);
            // A track whose child is absent is skipped, so one controller can serve objects with
            // different parts.
            if (!target) continue;
            Transform& t = target->GetTransform();
            Vec3 value = track.Sample(local);
            float w = layer.weight;
            using Property = AnimatorController::Track::Property;
            switch (track.property) {
                case Property::Position:
                    t.SetLocalPosition(glm::mix(t.LocalPosition(), value, w));
                    break;
                case Property::Scale:
                    t.SetLocalScale(glm::mix(t.LocalScale(), value, w));
                    break;
                case Property::Rotation:
                    t.SetLocalRotation(
                        glm::slerp(t.LocalRotation(), EulerDegrees(value.x, value.y, value.z), w));
                    break;
            }
        }
    }
}

void Animator::Update() {
    // The animator's speed multiplies with the state's own: a delta of 0.02 at speed 2 in a state
    // of speed 0.5 advances it by 0.02.
    Advance(float(GetWorld().GetClock().DeltaTime()) * speed);
}

}  // namespace engine
