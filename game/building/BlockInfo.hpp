#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"

namespace game {

// The record of a placed building block. For now what world streaming sends and shows; the
// support links, stability and damage arrive with building.
class BlockInfo : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;
    // Client: the destruction effect; for now the local block simply goes.
    void InstantiateTileAsset();

    std::string assetReferenceName;  // the template clients build the block from
    std::int32_t buildingLevel = 1;  // 1 wood, 2 stone, 3 metal
};

}  // namespace game
