/*
 * Collects cabinets during a frame and calls AutoSetOffCause once in AfterFrame on each that still
 * exists; registering as a world system is what gets AfterFrame called.
 */
#include "game/building/ReleaseWalks.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "game/building/BuildingAreaScript.hpp"

namespace game {

ReleaseWalks& ReleaseWalks::Of(engine::World& world) {
    return world.Statics<ReleaseWalks>(world);
}

ReleaseWalks::ReleaseWalks(engine::World& world) : world(world) {
    world.AddSystem(*this);
}

ReleaseWalks::~ReleaseWalks() {
    world.RemoveSystem(*this);
}

void ReleaseWalks::Request(BuildingAreaScript& cabinet) {
    engine::Ref<BuildingAreaScript> ref(cabinet);
    if (std::find(requested.begin(), requested.end(), ref) == requested.end())
        requested.push_back(ref);
}

void ReleaseWalks::AfterFrame(engine::World&) {
    std::vector<engine::Ref<BuildingAreaScript>> walks;
    // Emptying the list first means a request made during the walks waits for the next AfterFrame
    // instead of changing the list being looped over.
    walks.swap(requested);
    for (const auto& cabinet : walks)
        if (BuildingAreaScript* area = cabinet.Get()) area->AutoSetOffCause();
}

}  // namespace game
