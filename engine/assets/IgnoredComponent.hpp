#pragma once

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/Component.hpp"

namespace engine {

// Stands in for a component type that this role does not run (the server keeps no renderers):
// a template naming it still loads, and its fields are accepted unread.
class IgnoredComponent : public Component {
public:
    void Configure(const FieldReader& fields) override {
        nlohmann::json unused;
        if (fields.Raw().is_object())
            for (const auto& [name, value] : fields.Raw().items()) fields.Read(name, unused);
    }
};

}  // namespace engine
