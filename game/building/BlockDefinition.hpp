#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/building/UpgradeResource.hpp"

namespace game {

// The authored values every block made from one template entry has alike. Blocks hold one shared,
// read-only copy instead of their own strings and lists: a base of thousands of blocks then keeps
// each value once.
struct BlockDefinition {
    std::string destroyFX_assetReference;             // template of the destruction effect
    std::vector<std::string> assetReferenceNameList;  // per level, index level - 1
    std::string buildingName;
    std::vector<UpgradeResource> upgradeResource;  // [0] the next step, [1] the one after
    std::string clientParts;                       // the template of a client copy's own parts
    std::string colPath;                           // the child holding the probe's collider
    std::vector<std::string> doorPointPaths;

    bool operator==(const BlockDefinition&) const = default;

    // The shared copy equal to `definition`, made now if no live block holds one.
    static std::shared_ptr<const BlockDefinition> Share(BlockDefinition definition);
    // The definition of a block that read no authored values.
    static std::shared_ptr<const BlockDefinition> Empty();
};

}  // namespace game
