#pragma once

#include <string>

namespace game {

// An object template in a table that is looked up by name: `name` is what clients send when
// they ask to place it, `templateKey` the asset key of the template.
struct NamedTemplate {
    std::string name;
    std::string templateKey;
};

}  // namespace game
