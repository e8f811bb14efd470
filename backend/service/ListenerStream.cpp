/*
 * Passes events from the threads that push them to the one that sends them, through a queue
 * guarded by one mutex. Push and Close change the state under the lock and then wake the waiter.
 * Take empties the queue, so events queued before a close are still delivered, while later pushes
 * are ignored.
 */
#include "backend/service/ListenerStream.hpp"

#include "backend/service/ErrorCode.hpp"

namespace backend {

std::string ListenerStream::Format(const std::string& event, const Json& data) {
    // Without indentation the JSON stays on one line, as a "data:" field needs. Invalid UTF-8 is
    // replaced instead of making dump throw.
    return "event: " + event +
           "\ndata: " + data.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n\n";
}

void ListenerStream::Push(const std::string& event, const Json& data) {
    {
        std::lock_guard lock(mutex);
        if (closed) return;
        if (queued.size() >= kMaxQueued) {
            closed = true;
        } else {
            queued.push_back(Format(event, data));
        }
    }
    ready.notify_all();
}

void ListenerStream::Close() {
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
    ready.notify_all();
}

std::vector<std::string> ListenerStream::Take(std::chrono::milliseconds timeout, bool& isClosed) {
    using Clock = std::chrono::system_clock;
    std::unique_lock lock(mutex);
    auto until = Clock::now() + timeout;
    const auto end = Clock::time_point(std::chrono::seconds(auth.expiresAt));
    const bool expires = auth.expiresAt > 0;
    // An expiry of 0 means no limit; otherwise the wait is cut short so that the token's end is
    // noticed on time.
    if (expires && end < until) until = end;
    ready.wait_until(lock, until, [&] { return !queued.empty() || closed; });
    if (!closed && expires && Clock::now() >= end) {
        queued.push_back(
            Format("token_expired", {{"code", static_cast<int>(ErrorCode::TokenExpired)},
                                     {"message", "the session token has expired"}}));
        closed = true;
    }
    std::vector<std::string> events(queued.begin(), queued.end());
    queued.clear();
    isClosed = closed;
    return events;
}

}  // namespace backend
