/*
 * Keeps the times of recent events for each key, oldest first, under one mutex. Allows and Take
 * drop expired times before comparing the count with the limit. Only Take tests and adds under a
 * single lock; between Allows and Record other callers may get in.
 */
#include "backend/service/RateLimiter.hpp"

namespace backend {

void RateLimiter::Forget(std::deque<Clock::time_point>& times, Clock::time_point now) const {
    while (!times.empty() && now - times.front() >= window) times.pop_front();
}

void RateLimiter::Sweep(Clock::time_point now) {
    // Keys that went quiet are dropped now and then, so that the table stays small.
    if (now - lastSweep < window) return;
    lastSweep = now;
    // The caller holds `mutex`. erase returns the next entry, so the loop stays valid while
    // removing.
    for (auto it = events.begin(); it != events.end();) {
        Forget(it->second, now);
        it = it->second.empty() ? events.erase(it) : std::next(it);
    }
}

bool RateLimiter::Allows(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex);
    auto found = events.find(key);
    if (found == events.end()) return true;
    Forget(found->second, now);
    return static_cast<int>(found->second.size()) < limit;
}

void RateLimiter::Record(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex);
    Sweep(now);
    events[key].push_back(now);
}

bool RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex);
    // Sweep comes before the lookup because it may erase this key's entry, which would leave
    // `times` dangling.
    Sweep(now);
    auto& times = events[key];
    Forget(times, now);
    // A refused attempt is not recorded, so retrying does not lengthen the wait.
    if (static_cast<int>(times.size()) >= limit) return false;
    times.push_back(now);
    return true;
}

void RateLimiter::Release(const std::string& key) {
    std::lock_guard lock(mutex);
    auto found = events.find(key);
    if (found != events.end() && !found->second.empty()) found->second.pop_back();
}

}  // namespace backend
