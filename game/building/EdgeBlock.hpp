#pragma once

#include <string>
#include <vector>

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"

namespace game {

// The wall's preview.
class EdgeBlock : public BuildingBlock, public ICheckColliders {
public:
    // Authored fields: those of BuildingBlock and "ceilingConnections".
    void Configure(const engine::FieldReader& fields) override;
    // Stairs are no obstacle; the ground in a slightly larger box is.
    void CheckColliders() override;

    std::vector<engine::Ref<engine::GameObject>> ceilingConnections;

protected:
    void Awake() override;

private:
    std::vector<std::string> ceilingPaths;
};

}  // namespace game
