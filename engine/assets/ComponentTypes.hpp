#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

// The component types that templates may name, by type name.
class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string name) {
        factories[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory factory) {
        factories[std::move(name)] = std::move(factory);
    }

    bool Contains(std::string_view name) const { return factories.find(name) != factories.end(); }
    // Null for a type that is not registered.
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories;
};

}  // namespace engine
