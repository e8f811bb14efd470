/*
 * Keeps one atomic quit flag in each world's statics, which a request sets and nothing here
 * clears.
 */
#include "engine/platform/AppQuit.hpp"

#include "engine/core/World.hpp"

namespace engine {

void AppQuit::Request(World& world) {
    world.GetLog().Info("Quit requested");
    world.Statics<AppQuit>().requested = true;
}

const std::atomic<bool>& AppQuit::Flag(World& world) {
    return world.Statics<AppQuit>().requested;
}

}  // namespace engine
