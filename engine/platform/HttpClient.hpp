#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Lifetime.hpp"
#include "engine/platform/HttpResponse.hpp"

namespace engine {

class World;

// Plain HTTP(S) GET and JSON POST requests of one world, each on a thread of its own; the
// completion runs on the world's main loop, and not at all when its owner is gone by then. Only
// http and https addresses are fetched. Requests still running when the client goes are aborted.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(World& world);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    static HttpClient& Of(World& world);

    // `timeout` bounds the whole request (connecting included).
    void Get(const std::string& url, std::chrono::milliseconds timeout, const Lifetime& owner,
             Completion done);
    // A download from an address the caller has checked: it follows no redirect, and a body
    // larger than `maxBody` bytes fails as it arrives, before the rest is read.
    void GetCapped(const std::string& url, std::size_t maxBody, std::chrono::milliseconds timeout,
                   const Lifetime& owner, Completion done);
    // Sends `body` as application/json.
    void Post(const std::string& url, std::string body, std::chrono::milliseconds timeout,
              const Lifetime& owner, Completion done);

private:
    struct Limits {
        std::size_t maxBody = 0;  // 0: any size
        bool redirects = true;
    };
    // A request on a thread of its own; a POST when `body` is set.
    void Send(const std::string& url, std::optional<std::string> body,
              std::chrono::milliseconds timeout, Limits limits, const Lifetime& owner,
              Completion done);
    // The synchronous form the threads run; `abort` is polled while waiting.
    static HttpResponse Fetch(const std::string& url, const std::optional<std::string>& body,
                              std::chrono::milliseconds timeout, Limits limits,
                              const std::atomic<bool>& abort);

    struct Request {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    // Joins the threads of requests that ended.
    void Reap();

    World& world;
    std::atomic<bool> closing{false};
    std::mutex mutex;
    std::vector<Request> requests;
};

}  // namespace engine
