#pragma once

#include <vector>

#include "apps/tools/IconSet.hpp"

namespace game {

// The profile pictures of the stand-in provider's test identities, one per identity, keyed by
// its subject; farhollow-standin serves them from data/standin/pictures.
struct StandinPictures {
    static std::vector<IconSet::Icon> All();
};

}  // namespace game
