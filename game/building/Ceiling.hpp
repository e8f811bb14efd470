#pragma once

#include <string>
#include <vector>

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"

namespace game {

// The ceiling's preview.
class Ceiling : public BuildingBlock, public ICheckColliders {
public:
    // Authored fields: those of BuildingBlock, "ceilingConnections" and "edgeConnections".
    void Configure(const engine::FieldReader& fields) override;
    // Stairs are no obstacle to the overlap test.
    void CheckColliders() override;

    std::vector<engine::Ref<engine::GameObject>> ceilingConnections, edgeConnections;

protected:
    void Awake() override;

private:
    std::vector<std::string> ceilingPaths, edgePaths;
};

}  // namespace game
