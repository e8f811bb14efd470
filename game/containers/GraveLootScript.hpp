#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A grave's contents. For now what world streaming sends; the loot arrives with graves.
class GraveLootScript : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    std::string assetReferenceName;  // the template clients build the grave from
};

}  // namespace game
