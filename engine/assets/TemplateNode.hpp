#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace engine {

// One object of a template: its own settings, its components' authored fields, its children.
struct TemplateNode {
    struct ComponentEntry {
        std::string type;
        bool enabled = true;  // "enabled": false leaves the copy's component switched off
        nlohmann::json fields;
        std::string context;  // "file: key/child path: component type", for errors
    };

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0};
    Quat rotation = Identity();
    Vec3 scale{1};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
};

}  // namespace engine
