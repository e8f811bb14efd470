#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace engine {
class World;
}

namespace game {

class BuildingAreaScript;

// The release walks a frame's removals ask for: each cabinet that lost claimed blocks walks once,
// after the frame's removals are done, however many of its blocks went.
class ReleaseWalks : public engine::WorldSystem {
public:
    static ReleaseWalks& Of(engine::World& world);

    explicit ReleaseWalks(engine::World& world);
    ~ReleaseWalks() override;
    ReleaseWalks(const ReleaseWalks&) = delete;
    ReleaseWalks& operator=(const ReleaseWalks&) = delete;

    void Request(BuildingAreaScript& cabinet);
    void AfterFrame(engine::World& world) override;

private:
    engine::World& world;
    std::vector<engine::Ref<BuildingAreaScript>> requested;
};

}  // namespace game
