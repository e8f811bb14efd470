/*
 * Runs eight threads that write distinct keys over HTTP and note each write answered with 200,
 * kills the service once at least 400 are noted, restarts it and looks up every noted key.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/backend/TestRules.hpp"

namespace {

// Writers keep writing while the service is killed with SIGKILL; after a restart every write
// that was acknowledged must be there.
TEST(DurabilityTest, AcknowledgedWritesSurviveAKill) {
    TempFolder folder;
    BackendProcess backend(folder.Path() / "data", TestRules());
    constexpr int kWriters = 8;
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> acknowledged;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            TestHttp http(backend.Port());
            // Odd numbers PUT a single key and even ones PATCH the parent, so both kinds of write
            // are tested: writer 3 sends {"w3_4": 4} to /d and then 5 to /d/w3_5.
            for (int i = 0; i < 100000 && !stop; ++i) {
                std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
                auto answer = http.Send(
                    i % 2 ? "PUT" : "PATCH", i % 2 ? "/v1/db/open/d/" + key : "/v1/db/open/d",
                    i % 2 ? std::to_string(i) : nlohmann::json{{key, i}}.dump());
                if (answer.status != 200) return;  // the service is gone
                // A write whose answer never came is not noted, so it may be present or absent
                // after the restart.
                std::lock_guard lock(mutex);
                acknowledged.emplace_back(key, i);
            }
        });
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard lock(mutex);
        if (acknowledged.size() >= 400) break;
    }
    backend.Kill();
    stop = true;
    // After the joins no other thread uses the list, which is why it is read below without the
    // lock.
    for (auto& writer : writers) writer.join();

    backend.Start();
    TestHttp http(backend.Port());
    auto stored = http.Send("GET", "/v1/db/open/d");
    ASSERT_EQ(stored.status, 200);
    ASSERT_GE(acknowledged.size(), 400u);
    std::size_t missing = 0;
    for (const auto& [key, value] : acknowledged)
        if (!stored.body["value"].contains(key) || stored.body["value"][key] != value) ++missing;
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged writes";
}

}  // namespace
