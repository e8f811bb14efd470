/*
 * Looks component factories up by type name; each Create call runs the factory anew, and Names
 * lists them in the map's sorted order.
 */
#include "engine/assets/ComponentTypes.hpp"

namespace engine {

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) const {
    auto found = factories.find(name);
    return found == factories.end() ? nullptr : found->second();
}

std::vector<std::string> ComponentTypes::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories) names.push_back(name);
    return names;
}

}  // namespace engine
