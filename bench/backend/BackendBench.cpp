// Reads and writes per second through the real service on loopback (64 clients at once), each
// against the same operation done on SQLite directly in the same run, and the cost of one
// sign-in with the service's default argon2id limits.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/backend/BackendProcess.hpp"

namespace {

constexpr int kClients = 64;
constexpr int kWritesPerClient = 40;
constexpr int kReadsPerClient = 200;

struct Service {
    TempFolder folder;
    BackendProcess process{
        folder.Path() / "data",
        nlohmann::json::parse(R"({"rules": {"open": {".read": true, ".write": true}}})"),
        {"--sign-in-per-address", "1000000", "--sign-in-failures-per-account", "1000000"}};
    static Service& Get() {
        static Service service;
        return service;
    }
};

// Runs `work(client)` on kClients threads at once and answers the operations per second.
template <class Work>
double Rate(int perClient, Work work) {
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::chrono::steady_clock::time_point start;
    for (int c = 0; c < kClients; ++c)
        threads.emplace_back([&, c] {
            auto prepared = work(c, -1);  // set-up outside the timing
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < perClient; ++i) work(c, i);
            (void)prepared;
        });
    while (ready < kClients) std::this_thread::yield();
    start = std::chrono::steady_clock::now();
    go = true;
    for (auto& thread : threads) thread.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return kClients * perClient / seconds;
}

// The service's storage, done directly: same table, same pragmas, one transaction per write.
class DirectSqlite {
public:
    explicit DirectSqlite(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_busy_timeout(db, 60000);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS tree (path TEXT PRIMARY KEY NOT NULL, value TEXT "
                     "NOT NULL) WITHOUT ROWID;"
                     "CREATE INDEX IF NOT EXISTS tree_value ON tree(value);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO tree(path, value) VALUES (?1, ?2)", -1,
                           &insert, nullptr);
        sqlite3_prepare_v2(
            db, "SELECT path, value FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3)", -1,
            &select, nullptr);
    }
    ~DirectSqlite() {
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    void Write(const std::string& path, const std::string& value) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(insert, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    std::size_t Read(const std::string& path) {
        std::string low = path + "/", high = path + "0";
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(select, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 2, low.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 3, high.c_str(), -1, SQLITE_TRANSIENT);
        std::size_t rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) ++rows;
        sqlite3_reset(select);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return rows;
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt *insert = nullptr, *select = nullptr;
};

// Writes wait their turn behind the other 63 clients: a generous read time-out.
std::unique_ptr<httplib::Client> Connect(int port) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(std::chrono::seconds(120));
    return client;
}

std::string Key(int client, int i) {
    return "open/bench/c" + std::to_string(client) + "/k" + std::to_string(i);
}

void BM_Writes(benchmark::State& state) {
    auto& service = Service::Get();
    TempFolder direct;
    double serviceRate = 0, sqliteRate = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<httplib::Client>> clients(kClients);
        serviceRate = Rate(kWritesPerClient, [&](int c, int i) {
            if (i < 0) {
                clients[c] = Connect(service.process.Port());
                return 0;
            }
            auto result =
                clients[c]->Put("/v1/db/" + Key(c, i), std::to_string(i), "application/json");
            if (!result || result->status != 200) state.SkipWithError("a write failed");
            return 0;
        });
        std::vector<std::unique_ptr<DirectSqlite>> connections(kClients);
        sqliteRate = Rate(kWritesPerClient, [&](int c, int i) {
            if (i < 0) {
                connections[c] = std::make_unique<DirectSqlite>(direct.Path() / "direct.sqlite3");
                return 0;
            }
            connections[c]->Write(Key(c, i), std::to_string(i));
            return 0;
        });
    }
    state.counters["service_writes_per_s"] = serviceRate;
    state.counters["sqlite_writes_per_s"] = sqliteRate;
    state.counters["ratio_to_sqlite"] = serviceRate / sqliteRate;
}
BENCHMARK(BM_Writes)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Reads(benchmark::State& state) {
    auto& service = Service::Get();
    TempFolder direct;
    DirectSqlite seed(direct.Path() / "direct.sqlite3");
    httplib::Client writer("127.0.0.1", service.process.Port());
    for (int c = 0; c < kClients; ++c)
        for (int i = 0; i < 10; ++i) {
            writer.Put("/v1/db/" + Key(c, i), std::to_string(i), "application/json");
            seed.Write(Key(c, i), std::to_string(i));
        }
    double serviceRate = 0, sqliteRate = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<httplib::Client>> clients(kClients);
        serviceRate = Rate(kReadsPerClient, [&](int c, int i) {
            if (i < 0) {
                clients[c] = Connect(service.process.Port());
                return 0;
            }
            auto result = clients[c]->Get("/v1/db/" + Key(c, i % 10));
            if (!result || result->status != 200) state.SkipWithError("a read failed");
            return 0;
        });
        std::vector<std::unique_ptr<DirectSqlite>> connections(kClients);
        sqliteRate = Rate(kReadsPerClient, [&](int c, int i) {
            if (i < 0) {
                connections[c] = std::make_unique<DirectSqlite>(direct.Path() / "direct.sqlite3");
                return 0;
            }
            benchmark::DoNotOptimize(connections[c]->Read(Key(c, i % 10)));
            return 0;
        });
    }
    state.counters["service_reads_per_s"] = serviceRate;
    state.counters["sqlite_reads_per_s"] = sqliteRate;
    state.counters["ratio_to_sqlite"] = serviceRate / sqliteRate;
}
BENCHMARK(BM_Reads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One sign-in (one argon2id verification with the default, interactive limits) at a time.
void BM_SignIn(benchmark::State& state) {
    auto& service = Service::Get();
    httplib::Client client("127.0.0.1", service.process.Port());
    nlohmann::json body = {{"email", "bench@example.com"}, {"password", "bench-password"}};
    client.Post("/v1/auth/signup", body.dump(), "application/json");
    for (auto _ : state) {
        auto result = client.Post("/v1/auth/signin", body.dump(), "application/json");
        if (!result || result->status != 200) state.SkipWithError("a sign-in failed");
    }
}
BENCHMARK(BM_SignIn)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
