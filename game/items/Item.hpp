#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A world item lying on the ground. For now what world streaming sends and shows; pick-up
// and despawn arrive with world items.
class Item : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    std::string assetReferenceName;  // the template clients build the item from
    std::int32_t amount = 1;
    std::string activeSkinName;
};

}  // namespace game
