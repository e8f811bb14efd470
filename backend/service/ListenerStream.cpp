#include "backend/service/ListenerStream.hpp"

namespace backend {

void ListenerStream::Push(const std::string& event, const Json& data) {
    {
        std::lock_guard lock(mutex);
        if (closed) return;
        if (queued.size() >= kMaxQueued) {
            closed = true;
        } else {
            queued.push_back("event: " + event + "\ndata: " + data.dump() + "\n\n");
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
    std::unique_lock lock(mutex);
    ready.wait_for(lock, timeout, [&] { return !queued.empty() || closed; });
    std::vector<std::string> events(queued.begin(), queued.end());
    queued.clear();
    isClosed = closed;
    return events;
}

}  // namespace backend
