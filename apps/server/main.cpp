// farhollow-server: the authoritative game server, headless.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>

#include "engine/core/FrameLoop.hpp"
#include "engine/core/World.hpp"

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

// Logs the world's progress once a second so that an operator sees it running.
class Heartbeat : public engine::Component {
protected:
    void Start() override { StartRoutine(Beat()); }

private:
    engine::Routine Beat() {
        while (true) {
            co_await engine::WaitSeconds{1.0};
            const auto& clock = GetWorld().GetClock();
            GetWorld().GetLog().Info("frame " + std::to_string(clock.FrameCount()) + ", time " +
                                     std::to_string(clock.Time()) + " s");
        }
    }
};

}  // namespace

int main() {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    engine::World world(
        engine::World::Role::Server,
        {.name = "server", .seed = std::random_device{}(), .simulatedWallClock = false});
    world.SetServerActive(true);
    world.CreateObject("Heartbeat").AddComponent<Heartbeat>();
    world.GetLog().Info("server world running; Ctrl-C stops it");
    engine::FrameLoop(world, 60).Run(stopRequested);
    world.GetLog().Info("server stopped");
    return 0;
}
