#pragma once

#include <functional>

namespace engine {
class World;
}

namespace game {

// Server: the draws of the furnace's by-product, the recycler's yields and the loot boxes'
// drops: uniform in [0, 1] with both ends included, from the world's random source unless a
// test has put its own sequence in.
class StationDraw {
public:
    static float Draw(engine::World& world);
    // Replaces the world's draws; an empty function gives them back to the random source.
    static void Inject(engine::World& world, std::function<float()> draws);
};

}  // namespace game
