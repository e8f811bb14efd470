/*
 * Turns JSON into a checked controller and answers name lookups and track samples on it. FromJson
 * reads parameters first, then for each layer its states and after them its transitions, because
 * conditions and transitions refer to earlier items by name and are stored as indexes. Names are
 * resolved and the first problem throws, so a returned controller has at least one layer, a state
 * in every layer, positive lengths and valid indexes. The animator relies on this and does not
 * check them again.
 */
#include "engine/present/anim/AnimatorController.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace engine {

namespace {

using Json = nlohmann::json;

// The index of the first item called `name`, or -1.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return int(i);
    return -1;
}

// Never returning lets callers end a branch here without a value. `where` grows from animator to
// layer to state, so the message tells which part of the data is wrong.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw std::invalid_argument(where + ": " + problem);
}

// A missing field gives the fallback, but a present one of the wrong type is an error and is not
// replaced. An item that is not an object contains no keys, so it reads as if its fields were all
// missing.
template <class T>
T Get(const Json& object, const char* key, const std::string& where, T fallback) {
    if (!object.contains(key)) return fallback;
    try {
        return object.at(key).get<T>();
    } catch (const Json::exception&) {
        Fail(where, std::string("field '") + key + "' has the wrong type");
    }
}

template <class T>
T Require(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) Fail(where, std::string("missing '") + key + "'");
    // The key is known to be present, so the empty fallback is never returned.
    return Get<T>(object, key, where, T{});
}

const Json& List(const Json& object, const char* key, const std::string& where) {
    // Static because the function returns a reference, which must outlive the call when the key is
    // missing.
    static const Json empty = Json::array();
    if (!object.contains(key)) return empty;
    if (!object.at(key).is_array()) Fail(where, std::string("'") + key + "' must be a list");
    return object.at(key);
}

AnimatorController::Track ParseTrack(const Json& json, const std::string& where) {
    AnimatorController::Track track;
    track.path = Get<std::string>(json, "path", where, "");
    std::string property = Get<std::string>(json, "property", where, "rotation");
    if (property == "position")
        track.property = AnimatorController::Track::Property::Position;
    else if (property == "rotation")
        track.property = AnimatorController::Track::Property::Rotation;
    else if (property == "scale")
        track.property = AnimatorController::Track::Property::Scale;
    else
        Fail(where, "property must be position, rotation or scale");
    for (const Json& key : List(json, "keys", where)) {
        // The size is tested before the elements are indexed below, and a key with more or fewer
        // than four numbers is refused.
        if (!key.is_array() || key.size() != 4 ||
            !std::all_of(key.begin(), key.end(), [](const Json& v) { return v.is_number(); }))
            Fail(where, "a key is [time, x, y, z]");
        track.keys.push_back({key[0].get<float>(),
                              Vec3(key[1].get<float>(), key[2].get<float>(), key[3].get<float>())});
    }
    // Sample reads the first and last key without checking, so a track must have at least one.
    if (track.keys.empty()) Fail(where, "a track needs keys");
    // Keys may be authored in any order; Sample needs them by rising time.
    std::sort(track.keys.begin(), track.keys.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return track;
}

AnimatorController::State ParseState(const Json& json, const std::string& where) {
    AnimatorController::State state;
    state.name = Require<std::string>(json, "name", where);
    std::string here = where + " state '" + state.name + "'";
    state.length = Get<float>(json, "length", here, 1);
    state.loop = Get<bool>(json, "loop", here, false);
    state.speed = Get<float>(json, "speed", here, 1);
    // The animator divides by the length and wraps looping time with it, so zero cannot be
    // allowed. Written as a negated test, it also refuses NaN.
    if (!(state.length > 0)) Fail(here, "length must be above 0");
    for (const Json& e : List(json, "events", here)) {
        AnimatorController::Event event;
        event.time = Require<float>(e, "time", here);
        event.function = Require<std::string>(e, "function", here);
        event.floatParameter = Get<float>(e, "float", here, 0);
        event.intParameter = Get<int>(e, "int", here, 0);
        event.stringParameter = Get<std::string>(e, "string", here, "");
        // Both ends are allowed. In a loop of length 1, an event at 1 comes due at 1, 2 and so on,
        // while one at 0 also fires on entry.
        if (event.time < 0 || event.time > state.length)
            Fail(here, "event '" + event.function + "' lies outside the state's length");
        state.events.push_back(std::move(event));
    }
    // A stable sort keeps events with equal times in the order they were authored, which is also
    // the order they are sent in.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const Json& t : List(json, "tracks", here)) state.tracks.push_back(ParseTrack(t, here));
    return state;
}

}  // namespace

// Holds the first value before the first key and the last value after the last, and interpolates
// linearly between. With 0 at time 0 and 30 at time 0.5, time 0.25 gives u = 0.5 and a value of
// 15. Rotations are mixed here as separate Euler angles and become quaternions only in the
// animator.
Vec3 AnimatorController::Track::Sample(float time) const {
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].first) {
            // This is the first key not earlier than `time`, so the key before it is earlier and
            // the two enclose `time`.
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            float u = t1 > t0 ? (time - t0) / (t1 - t0) : 1;
            return v0 + (v1 - v0) * u;
        }
    return keys.back().second;
}

int AnimatorController::Layer::FindState(std::string_view stateName) const {
    return IndexByName(states, stateName);
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexByName(parameters, parameterName);
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    return IndexByName(layers, layerName);
}

AnimatorController AnimatorController::FromJson(const Json& json) {
    if (!json.is_object()) Fail("animator", "expected an object");
    AnimatorController controller;
    controller.name = Require<std::string>(json, "name", "animator");
    const std::string where = "animator '" + controller.name + "'";

    for (const Json& p : List(json, "parameters", where)) {
        Parameter parameter;
        parameter.name = Require<std::string>(p, "name", where);
        std::string type = Require<std::string>(p, "type", where);
        if (type == "bool")
            parameter.type = Parameter::Type::Bool;
        else if (type == "float")
            parameter.type = Parameter::Type::Float;
        else if (type == "trigger")
            parameter.type = Parameter::Type::Trigger;
        else
            Fail(where, "parameter '" + parameter.name + "': type must be bool, float or trigger");
        // Values of every type are held as floats, so a default written as true or false becomes 1
        // or 0.
        parameter.defaultValue = p.contains("default") && p["default"].is_boolean()
                                     ? float(p["default"].get<bool>())
                                     : Get<float>(p, "default", where, 0);
        // Tested before the parameter is added, or it would find itself. Lookups return the first
        // match, so a second one of the same name could never be reached.
        if (controller.FindParameter(parameter.name) >= 0)
            Fail(where, "parameter '" + parameter.name + "' twice");
        controller.parameters.push_back(std::move(parameter));
    }

    const Json& layers = List(json, "layers", where);
    if (layers.empty()) Fail(where, "needs at least one layer");
    for (const Json& l : layers) {
        Layer layer;
        layer.name = Require<std::string>(l, "name", where);
        std::string here = where + " layer '" + layer.name + "'";
        layer.weight = Get<float>(l, "weight", here, 1);
        for (const Json& s : List(l, "states", here)) {
            State state = ParseState(s, here);
            if (layer.FindState(state.name) >= 0) Fail(here, "state '" + state.name + "' twice");
            layer.states.push_back(std::move(state));
        }
        if (layer.states.empty()) Fail(here, "needs at least one state");
        // Without a default the first authored state is used; the check above makes sure there is
        // one.
        std::string defaultState = Get<std::string>(l, "defaultState", here, layer.states[0].name);
        layer.defaultState = layer.FindState(defaultState);
        if (layer.defaultState < 0) Fail(here, "no default state '" + defaultState + "'");

        for (const Json& t : List(l, "transitions", here)) {
            Transition transition;
            std::string from = Require<std::string>(t, "from", here);
            std::string to = Require<std::string>(t, "to", here);
            // The word "Any" always means any state here, even if a state has that name.
            transition.from = from == "Any" ? -1 : layer.FindState(from);
            transition.to = layer.FindState(to);
            // Index -1 stands both for any state and for a name that was not found, so the text
            // itself has to tell them apart.
            if (from != "Any" && transition.from < 0) Fail(here, "no state '" + from + "'");
            if (transition.to < 0) Fail(here, "no state '" + to + "'");
            // The field's presence turns the exit time on; an exit time of 0 is therefore still a
            // timing rule, though one that is met at once.
            if (t.contains("exitTime")) {
                transition.hasExitTime = true;
                transition.exitTime = Get<float>(t, "exitTime", here, 1);
            }
            for (const Json& c : List(t, "conditions", here)) {
                Condition condition;
                std::string parameter = Require<std::string>(c, "parameter", here);
                condition.parameter = controller.FindParameter(parameter);
                if (condition.parameter < 0) Fail(here, "no parameter '" + parameter + "'");
                std::string mode = Require<std::string>(c, "mode", here);
                auto type = controller.parameters[std::size_t(condition.parameter)].type;
                bool isFloat = type == Parameter::Type::Float;
                // The mode must fit the parameter's type: "if" takes bools and triggers, "ifNot"
                // takes bools only, and "greater" and "less" take floats.
                if (mode == "if" && !isFloat)
                    condition.mode = Condition::Mode::If;
                else if (mode == "ifNot" && type == Parameter::Type::Bool)
                    condition.mode = Condition::Mode::IfNot;
                else if (mode == "greater" && isFloat)
                    condition.mode = Condition::Mode::Greater;
                else if (mode == "less" && isFloat)
                    condition.mode = Condition::Mode::Less;
                else
                    Fail(here,
                         "condition '" + mode + "' does not suit parameter '" + parameter + "'");
                // Read for every mode, but only Greater and Less compare against it.
                condition.threshold = Get<float>(c, "threshold", here, 0);
                transition.conditions.push_back(condition);
            }
            // With neither, nothing would hold the transition back and its source state would be
            // left on the first step.
            if (transition.conditions.empty() && !transition.hasExitTime)
                Fail(here, "a transition from '" + from + "' needs a condition or an exit time");
            layer.transitions.push_back(std::move(transition));
        }
        if (controller.FindLayer(layer.name) >= 0) Fail(where, "layer '" + layer.name + "' twice");
        controller.layers.push_back(std::move(layer));
    }
    return controller;
}

}  // namespace engine
