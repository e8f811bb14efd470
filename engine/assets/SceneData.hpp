#pragma once

#include <string>
#include <vector>

#include "engine/assets/TemplateNode.hpp"

namespace engine {

// A scene as authored: root objects, each either a template by key placed at a pose or an
// inline object.
struct SceneData {
    struct Entry {
        std::string templateKey;  // empty for an inline object
        TemplateNode node;        // the inline object, or the pose of the template's copy
    };

    std::string name;
    std::string file;
    std::vector<Entry> objects;
};

}  // namespace engine
