#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A loot bag's contents. For now what world streaming sends; the loot arrives with loot bags.
class GeneralLootScript : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    std::string assetReferenceName;  // the template clients build the bag from
};

}  // namespace game
