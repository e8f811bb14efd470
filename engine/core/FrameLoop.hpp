#pragma once

#include <atomic>
#include <functional>

namespace engine {

class World;

// Drives a world from the wall clock at a target frame rate until asked to stop.
class FrameLoop {
public:
    FrameLoop(World& world, double framesPerSecond)
        : world(world), framesPerSecond(framesPerSecond) {}

    // Returns once `stop` turns true (set from a signal handler, for example), or once
    // `alsoStop` answers true (checked between frames).
    void Run(const std::atomic<bool>& stop, const std::function<bool()>& alsoStop = {});

private:
    World& world;
    double framesPerSecond;
};

}  // namespace engine
