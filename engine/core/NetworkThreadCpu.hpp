#pragma once

namespace engine {

// The CPU time of the threads that carry network traffic beside the frame loops of this
// process, so that the frame figures show the work done outside the game thread too. A thread
// joins once it starts and leaves before it ends; what it spent stays counted.
class NetworkThreadCpu {
public:
    // Called on the thread itself.
    static void Join();
    static void Leave();
    // Seconds spent by every thread that joined so far, whether or not it left since.
    static double Seconds();
};

}  // namespace engine
