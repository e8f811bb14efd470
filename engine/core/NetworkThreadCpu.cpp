/*
 * Adds up the CPU time of the threads that register here. Join files the calling thread's clock,
 * Leave turns that clock into plain seconds, and Seconds sums both kinds. One lock covers the list
 * and the finished total, so a leaving thread is counted neither twice nor left out.
 */
#include "engine/core/NetworkThreadCpu.hpp"

#include <pthread.h>
#include <time.h>

#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Clocks {
    std::mutex lock;
    std::vector<clockid_t> running;
    double finished = 0;  // seconds of the threads that left
};

Clocks& TheClocks() {
    static Clocks clocks;
    return clocks;
}

double SecondsOf(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

bool OwnClock(clockid_t& clock) {
    return pthread_getcpuclockid(pthread_self(), &clock) == 0;
}
}  // namespace

void NetworkThreadCpu::Join() {
    Clocks& clocks = TheClocks();
    clockid_t own{};
    if (!OwnClock(own)) return;
    const std::lock_guard guard(clocks.lock);
    clocks.running.push_back(own);
}

void NetworkThreadCpu::Leave() {
    Clocks& clocks = TheClocks();
    clockid_t own{};
    if (!OwnClock(own)) return;
    const std::lock_guard guard(clocks.lock);
    // Counted while the clock is still valid; no one reads it after.
    if (std::erase(clocks.running, own) > 0) clocks.finished += SecondsOf(own);
}

double NetworkThreadCpu::Seconds() {
    Clocks& clocks = TheClocks();
    // Held while the clocks are read as well, so that no listed thread can get through Leave and
    // end while its clock is in use.
    const std::lock_guard guard(clocks.lock);
    double total = clocks.finished;
    for (clockid_t clock : clocks.running) total += SecondsOf(clock);
    return total;
}

}  // namespace engine
