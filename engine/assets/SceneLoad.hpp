#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Progress of one scene load: 0 to 1, then done.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    std::vector<std::function<void()>> completed;  // run once when done
};

}  // namespace engine
