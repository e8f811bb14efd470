#pragma once

#include <string>
#include <vector>

namespace engine {

// Collects the work of each frame (wall and thread CPU time of one world step) over a window and
// sums it up in one line: frames per second, then mean, 95th percentile and largest work, then
// the network thread's CPU time per frame.
class FrameStats {
public:
    void Add(double workSeconds, double cpuSeconds);
    // The line for the frames added since the last call, over `windowSeconds` of wall time in
    // which the network thread spent `networkCpuSeconds`; the window starts again.
    std::string TakeLine(double windowSeconds, double networkCpuSeconds);
    std::size_t Frames() const { return work.size(); }

private:
    std::vector<double> work;
    std::vector<double> cpu;
};

}  // namespace engine
