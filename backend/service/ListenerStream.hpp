#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "backend/service/JsonTree.hpp"
#include "backend/service/RequestAuth.hpp"

namespace backend {

// One listener connection: what it watches, what it last told its client and the events
// waiting to be sent, already in server-sent-event form.
class ListenerStream {
public:
    enum class Kind { Value, Children };
    static constexpr std::size_t kMaxQueued = 1024;

    ListenerStream(Kind kind, TreePath path, RequestAuth auth, std::string address)
        : kind(kind), path(std::move(path)), auth(std::move(auth)), address(std::move(address)) {}

    Kind GetKind() const { return kind; }
    const TreePath& Path() const { return path; }
    const RequestAuth& Auth() const { return auth; }
    const std::string& Address() const { return address; }

    // Queues an event; a client that falls too far behind is closed (it reconnects and starts
    // again from the current value).
    void Push(const std::string& event, const Json& data);
    void Close();
    // Waits up to `timeout` for events; `closed` tells whether the stream ends after them. A
    // stream whose session token runs out ends with "token_expired" ({"code", "message"}).
    std::vector<std::string> Take(std::chrono::milliseconds timeout, bool& closed);

    // Last state sent; touched only while writes wait.
    Json lastValue;
    std::set<std::string> lastKeys;

private:
    static std::string Format(const std::string& event, const Json& data);

    Kind kind;
    TreePath path;
    RequestAuth auth;
    std::string address;
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> queued;
    bool closed = false;
};

}  // namespace backend
