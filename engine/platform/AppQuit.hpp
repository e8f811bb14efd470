#pragma once

#include <atomic>

namespace engine {

class World;

// A world's request to end the program: game code asks (a quit button), the program's main loop
// watches the flag and stops.
class AppQuit {
public:
    static void Request(World& world);
    static const std::atomic<bool>& Flag(World& world);

private:
    std::atomic<bool> requested{false};
};

}  // namespace engine
