#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A breakable loot box. For now what world streaming sends and shows; the loot and the break
// arrive with loot boxes.
class BoxBreaker : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;
    // Client: the broken form; for now the local box simply goes.
    void InstantiateTileAsset();

    std::string assetReferenceName;  // the template clients build the box from
};

}  // namespace game
