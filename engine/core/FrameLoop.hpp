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

    // Every `seconds` of wall time, the world's log gets a line with the frames per second and
    // the work per frame (see FrameStats); 0 turns it off.
    void ReportStatsEvery(double seconds) { statsInterval = seconds; }

    // Returns once `stop` turns true (set from a signal handler, for example), or once
    // `alsoStop` answers true (checked between frames).
    void Run(const std::atomic<bool>& stop, const std::function<bool()>& alsoStop = {});

private:
    World& world;
    double framesPerSecond;
    double statsInterval = 0;
};

}  // namespace engine
