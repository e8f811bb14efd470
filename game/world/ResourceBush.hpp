#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A bush that can be gathered. For now what world streaming sends and shows; gathering and
// its cool-down arrive with the bushes.
class ResourceBush : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    std::string assetReferenceName;  // the template clients build the bush from
    bool gethered = false;           // gathered and cooling down: hidden on clients
};

}  // namespace game
