#pragma once

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"

namespace game {

// The stairs' preview.
class StairsBlock : public BuildingBlock, public ICheckColliders {
public:
    void CheckColliders() override;
};

}  // namespace game
