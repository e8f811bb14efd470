#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/present/anim/AnimatorController.hpp"

namespace engine {

// Plays an animator controller on its object: parameters drive transitions between states,
// each layer has its current state, keyed tracks move child parts, and events call handlers by
// name on this object (GameObject::SendEvent) when the state's time passes them, once per pass,
// carrying the layer's weight. Every copy of an object runs its own animator, so events fire on
// every copy that plays the state.
class Animator : public Component {
public:
    std::string controllerName;
    float speed = 1;

    void Configure(const FieldReader& fields) override;

    void SetController(std::shared_ptr<const AnimatorController> value);
    const AnimatorController* Controller() const { return controller.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    int LayerCount() const { return int(layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Empty when there is no such layer.
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the current state divided by its length (grows past 1 as a loop repeats).
    float NormalizedTime(int layer = 0) const;
    // Jumps to a state from its start.
    void Play(std::string_view state, int layer = 0);

    // Advances by `seconds` of animation (the frame does this with the clock's delta).
    void Advance(float seconds);

protected:
    // Templates name the controller: it is found when the animator wakes, or when it starts for
    // animators made in code (or call SetController).
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0;
        bool fresh = true;  // just entered: events at time 0 are still due
        float weight = 1;
    };

    void Resolve();
    int Parameter(std::string_view name, AnimatorController::Parameter::Type type) const;
    void Enter(LayerState& layer, int state);
    void FireEvents(LayerState& layer, const AnimatorController::State& state, float from,
                    float to);
    bool Holds(const AnimatorController::Transition& transition, const LayerState& layer) const;
    void ApplyTracks();

    std::shared_ptr<const AnimatorController> controller;
    std::vector<float> values;
    std::vector<LayerState> layers;
    mutable std::set<std::string, std::less<>> reported;
};

}  // namespace engine
