#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "backend/client/CallOwner.hpp"
#include "backend/client/HttpTransport.hpp"
#include "backend/client/ListenerEvent.hpp"
#include "backend/client/SessionKeeper.hpp"

namespace backend {

// One listener's stream on a thread of its own. A dropped connection is made again (with a
// growing pause), and the service then sends the current state again: a value listener hands it
// on, a children listener hands on only the children that came or went meanwhile. A stream that
// the service ends because its session token ran out is opened again at once with a fresh one.
class ListenerConnection {
public:
    using Emit = std::function<void(const ListenerEvent&)>;

    ListenerConnection(const HttpTransport& transport, SessionKeeper& session,
                       const BackendClientOptions& options, std::string path, bool children,
                       CallOwner owner, Emit emit);
    ~ListenerConnection();

    void Stop();
    bool Finished() const { return finished; }

private:
    void Run();
    void Handle(const std::string& event, const std::string& data);
    bool Stopping();
    bool WaitBeforeRetry(std::chrono::milliseconds delay);

    const HttpTransport& transport;
    SessionKeeper& session;
    BackendClientOptions options;
    std::string path;
    bool children;
    CallOwner owner;
    Emit emit;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    httplib::Client* current = nullptr;
    // The session's refreshes, apart from the stream.
    std::unique_ptr<HttpConnection> refresher;
    std::atomic<bool> finished{false};

    // Stream state, touched only by the thread.
    std::set<std::string> known;
    std::set<std::string> resent;
    bool syncing = false;
    bool refused = false;
    bool expired = false;
    bool heard = false;

    std::thread thread;
};

}  // namespace backend
