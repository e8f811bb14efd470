#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

// At most `limit` events per key within a sliding window.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(int limit, std::chrono::seconds window) : limit(limit), window(window) {}

    // True while the key is under its limit (nothing is recorded).
    bool Allows(const std::string& key, Clock::time_point now);
    void Record(const std::string& key, Clock::time_point now);
    // Allows, and records when allowed: the event is reserved before the work it limits.
    bool Take(const std::string& key, Clock::time_point now);
    // Gives back the latest event taken for the key (the work did not count after all).
    void Release(const std::string& key);

private:
    void Forget(std::deque<Clock::time_point>& times, Clock::time_point now) const;
    void Sweep(Clock::time_point now);

    int limit;
    std::chrono::seconds window;
    std::mutex mutex;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events;
    Clock::time_point lastSweep{};
};

}  // namespace backend
