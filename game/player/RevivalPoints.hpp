#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A set of sleeping bags as revival points: the list a death panel shows and the cool-down a
// respawn starts. Gone bags are skipped.
class RevivalPoints {
public:
    using Bags = std::vector<engine::Ref<engine::GameObject>>;

    static SleepingBagList Of(const Bags& bags);
    // The first bag of the set with that network id starts its cool-down; nothing for an id
    // the set does not hold.
    static void StartCoolDown(const Bags& bags, std::uint32_t targetSBNetId);
};

}  // namespace game
