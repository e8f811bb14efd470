#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/client/HttpTransport.hpp"

namespace backend {

// The client's worker threads, each with its own kept-alive connection to the service.
class WorkerPool {
public:
    using Task = std::function<void(HttpConnection&)>;

    WorkerPool(const HttpTransport& transport, int count);
    // Stops the threads; tasks not yet started are dropped, running requests are cut.
    ~WorkerPool();

    void Enqueue(Task task);

private:
    void Run(std::size_t index);

    const HttpTransport& transport;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stopping = false;
    std::vector<HttpConnection*> active;
    std::vector<std::thread> threads;
};

}  // namespace backend
