/*
 * Runs queued tasks in order of arrival on a fixed set of threads. Enqueue wakes one thread, Run
 * takes the task and lends it that thread's connection, and the destructor cuts running requests
 * before joining.
 */
#include "backend/client/WorkerPool.hpp"

namespace backend {

WorkerPool::WorkerPool(const HttpTransport& transport, int count) : transport(transport) {
    std::size_t n = count < 1 ? 1 : static_cast<std::size_t>(count);
    // Sized before any thread starts, because each Run writes its own slot.
    active.resize(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) threads.emplace_back([this, i] { Run(i); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        tasks.clear();
        for (auto* client : active)
            if (client) client->Stop();
    }
    wake.notify_all();
    for (auto& thread : threads) thread.join();
}

void WorkerPool::Enqueue(Task task) {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        tasks.push_back(std::move(task));
    }
    wake.notify_one();
}

void WorkerPool::Run(std::size_t index) {
    auto client = transport.Connect();
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !tasks.empty(); });
            if (stopping) return;
            task = std::move(tasks.front());
            tasks.pop_front();
            // Published under the same lock as the stopping test, so the destructor sees every
            // connection in use.
            active[index] = client.get();
        }
        task(*client);
        std::lock_guard lock(mutex);
        active[index] = nullptr;
    }
}

}  // namespace backend
