#include "engine/assets/ComponentTypes.hpp"

namespace engine {

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) const {
    auto found = factories.find(name);
    return found == factories.end() ? nullptr : found->second();
}

}  // namespace engine
