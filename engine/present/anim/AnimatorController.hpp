#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace engine {

// A data-driven animation state machine, shared by every animator that plays it.
//   {"name": "...", "parameters": [{"name": "Speed", "type": "float"}, ...],
//    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1, "loop": true,
//                            "events": [{"time": 0.5, "function": "Step"}],
//                            "tracks": [{"path": "Arm", "property": "rotation",
//                                        "keys": [[0, 0, 0, 0], [0.5, 30, 0, 0]]}]}],
//                "transitions": [{"from": "Idle", "to": "Run", "exitTime": 0.9,
//                                 "conditions": [{"parameter": "Speed", "mode": "greater",
//                                                 "threshold": 0.1}]}]}]}
// "from": "Any" leaves any state but the target. Conditions: "if" / "ifNot" on bools and
// triggers (a trigger is used up by the transition it fires), "greater" / "less" on floats.
struct AnimatorController {
    struct Parameter {
        enum class Type { Bool, Float, Trigger };
        std::string name;
        Type type = Type::Bool;
        float defaultValue = 0;
    };
    struct Event {
        float time = 0;
        std::string function;
        float floatParameter = 0;
        int intParameter = 0;
        std::string stringParameter;
    };
    struct Track {
        enum class Property { Position, Rotation, Scale };
        std::string path;  // child path from the animator's object; empty for the object itself
        Property property = Property::Rotation;
        std::vector<std::pair<float, Vec3>> keys;  // by time; rotations in Euler degrees

        Vec3 Sample(float time) const;
    };
    struct State {
        std::string name;
        float length = 1;  // seconds
        bool loop = false;
        float speed = 1;
        std::vector<Event> events;  // by time
        std::vector<Track> tracks;
    };
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less };
        int parameter = 0;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalized time of the state
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;

        int FindState(std::string_view stateName) const;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;

    // Checks everything (names, references, types); throws std::invalid_argument naming the
    // problem.
    static AnimatorController FromJson(const nlohmann::json& json);
};

}  // namespace engine
