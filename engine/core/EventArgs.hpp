#pragma once

#include <string>

namespace engine {

// What a named event (an animation event, for example) carries to its handler.
struct EventArgs {
    float floatValue = 0;
    int intValue = 0;
    std::string stringValue;
    float weight = 1;  // weight of the clip that raised the event
};

}  // namespace engine
