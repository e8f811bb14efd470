#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/AssetRequest.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class ResourceHealth;

// One resource node: the authored row (the same on server and clients; its position in the
// node table is the node index) and its state.
struct ResourceInfo {
    std::int32_t listIndex = 0;
    std::string resourceAssetReference;  // the node template's asset key
    engine::Vec3 resourcePosition{0};
    float yAngle = 0;  // degrees about the vertical axis
    bool inCoolDown = false;
    float currentHealth = 0;

    // Client: the loaded node object. `loading` holds a load under way, so that no pass starts a
    // second one for the same node.
    bool isSpawned = false;
    engine::AssetRequest loading;
    engine::Ref<engine::GameObject> object;
    engine::Ref<ResourceHealth> resourceHealth;
};

}  // namespace game
