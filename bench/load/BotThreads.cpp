/*
 * Spreads the bots over a fixed set of threads, each stepping its own list once per frame under
 * that worker's mutex. Add and Bots share a second list of plain pointers, while frame times reach
 * the caller through an atomic.
 */
#include "bench/load/BotThreads.hpp"

#include <algorithm>

BotThreads::BotThreads(int threads, double framesPerSecond) : framesPerSecond(framesPerSecond) {
    for (int i = 0; i < threads; ++i) workers.push_back(std::make_unique<Worker>());
    for (auto& worker : workers)
        worker->thread = std::thread([this, w = worker.get()] { Run(*w); });
}

BotThreads::~BotThreads() {
    // Must come before the joins, since each loop ends only when it sees the flag.
    stop = true;
    for (auto& worker : workers) worker->thread.join();
}

void BotThreads::Add(std::unique_ptr<LoadBot> bot) {
    std::lock_guard allLock(allMutex);
    // Deals bots out in turn: with 4 workers, the fifth bot sees a size of 4 and goes to worker 0.
    Worker& worker = *workers[all.size() % workers.size()];
    all.push_back(bot.get());
    std::lock_guard lock(worker.mutex);
    worker.bots.push_back(std::move(bot));
}

std::vector<const LoadBot*> BotThreads::Bots() const {
    std::lock_guard lock(allMutex);
    return all;
}

double BotThreads::SlowestFrame() const {
    double slowest = 0;
    for (const auto& worker : workers) slowest = std::max(slowest, worker->slowestFrame.load());
    return slowest;
}

void BotThreads::Run(Worker& worker) {
    using Clock = LoadBot::Clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    auto secondStart = Clock::now();
    double slowest = 0;
    while (!stop) {
        const auto frameStart = Clock::now();
        {
            std::lock_guard lock(worker.mutex);
            for (auto& bot : worker.bots) bot->Step(frameStart);
        }
        const auto end = Clock::now();
        slowest = std::max(slowest, std::chrono::duration<double>(end - frameStart).count());
        if (end - secondStart > std::chrono::seconds(1)) {
            // Published about once a second, so SlowestFrame reads 0 until a worker's first second
            // has passed.
            worker.slowestFrame = slowest;
            slowest = 0;
            secondStart = end;
        }
        // A frame that overran its period does not sleep, and the lost time is not caught up.
        std::this_thread::sleep_until(frameStart + period);
    }
}
