#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/navigation/NavGrid.hpp"

namespace engine {

class HeightFieldCollider;
class World;

// The world's walkable grid for its agents, built from the height fields present and built
// again when the set of height fields changes (map tiles come and go around the player).
class NavSurface {
public:
    static NavSurface& Of(World& world);

    // The walkable rules; changing them rebuilds the grid.
    void SetRules(NavGrid::Rules value);
    const NavGrid& Grid(const World& world);

private:
    NavGrid::Rules rules;
    NavGrid grid{rules};
    std::vector<Ref<HeightFieldCollider>> builtFrom;
    bool stale = true;
};

}  // namespace engine
