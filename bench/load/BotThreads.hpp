#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/load/LoadBot.hpp"

// Worker threads that step their share of the bots at the client's frame rate; bots are added
// while they run.
class BotThreads {
public:
    BotThreads(int threads, double framesPerSecond);
    ~BotThreads();

    void Add(std::unique_ptr<LoadBot> bot);
    // A snapshot of the bots (they live as long as this object).
    std::vector<const LoadBot*> Bots() const;
    // The largest time one worker's frame took in the last second, in seconds: when it nears
    // the frame time, the bots and not the server set the pace.
    double SlowestFrame() const;

private:
    struct Worker {
        std::mutex mutex;
        std::vector<std::unique_ptr<LoadBot>> bots;
        std::thread thread;
        std::atomic<double> slowestFrame{0};
    };
    void Run(Worker& worker);

    double framesPerSecond;
    std::vector<std::unique_ptr<Worker>> workers;
    std::atomic<bool> stop{false};
    mutable std::mutex allMutex;
    std::vector<const LoadBot*> all;
};
