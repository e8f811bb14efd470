#pragma once

#include <string>

#include "engine/assets/TemplateNode.hpp"

namespace engine {

// An authored object hierarchy, found by its asset key.
struct Template {
    std::string key;
    std::string file;
    TemplateNode root;
};

}  // namespace engine
