#pragma once

#include <atomic>

namespace engine {

class World;

// Drives a world from the wall clock at a target frame rate until asked to stop.
class FrameLoop {
public:
    FrameLoop(World& world, double framesPerSecond)
        : world(world), framesPerSecond(framesPerSecond) {}

    // Returns once `stop` turns true (set from a signal handler, for example).
    void Run(const std::atomic<bool>& stop);

private:
    World& world;
    double framesPerSecond;
};

}  // namespace engine
