#pragma once

#include <string>
#include <vector>

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"
#include "game/building/IHaveConnections.hpp"

namespace game {

// The square foundation's preview.
class Foundation : public BuildingBlock, public ICheckColliders, public IHaveConnections {
public:
    // Authored fields: those of BuildingBlock, "foundationConnections" and "edgeConnections"
    // (child paths of connection points).
    void Configure(const engine::FieldReader& fields) override;
    void CheckColliders() override;
    // Switches on every connection point of both lists.
    void TurnOnConnections() override;

    std::vector<engine::Ref<engine::GameObject>> foundationConnections, edgeConnections;

protected:
    void Awake() override;

private:
    std::vector<std::string> foundationPaths, edgePaths;
};

}  // namespace game
