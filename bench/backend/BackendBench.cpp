// Reads and writes per second through the real service on loopback (64 clients at once, each on
// a kept connection), each against the same statements run on SQLite directly in the same run,
// and the cost of one sign-in with the service's default argon2id limits.
//   backend_bench --benchmark_filter='Reads|Writes' --benchmark_repetitions=5
//                 --benchmark_report_aggregates_only=true
//
// Measured (build/bench, Release; 15 cores shared with other builds, load average 8 to 40, so
// single runs vary by a quarter; medians of three back-to-back runs of five repetitions each):
//                                                   reads/s  SQLite  ratio  writes/s  SQLite  ratio
//   before (the library's own connection loop: a     71.5k    587k   0.11    2.80k    3.31k   0.86
//     wait call before every read and write, head
//     and body sent apart, requests sent together
//     lost but the first)
//   after (one buffered stream per connection)       81.6k    605k   0.13    3.25k    3.59k   0.84
// (reads alone, another three runs: 71.4k, 0.12 before; 83.1k, 0.15 after.) Writes wait for the
// disk, so both sides are alike. Reads miss their goal (0.5 of SQLite) by far: per read the
// service spends about 80 us of CPU (before: about 95), the client library about 45, SQLite
// alone about 16. A quarter of the service's time is SQLite itself, a third the kernel's
// loopback send and receive with the wake-up of the other side, a fifth the HTTP library's
// parsing and answer building; every request also wakes a thread on either side.
//
// Then the clients moved to the game's own transport, so that the figure is what the game sees.
// Three back-to-back pairs of runs of five repetitions (load average 13 to 42; medians, then the
// middle of the three):
//                                                   reads/s  SQLite  ratio  writes/s  SQLite  ratio
//   before (the HTTP library's client; every read    54.7k    505k   0.10    2.99k    3.53k   0.86
//     parsed, routed and answered by the library)
//   after (the transport's own kept socket: one      95.7k    534k   0.19    2.84k    3.35k   0.92
//     send per request, the answer read ahead;
//     plain reads answered by the service itself,
//     a stored leaf sent as stored, reads ended by
//     a commit)
// Two more pairs at a quieter moment (load average 13): reads 74.1k and 77.9k (0.12, 0.13)
// before, 139.3k and 138.7k (0.22, 0.21) after; writes 0.95 and 0.81 before, 0.88 and 0.83 after.
// Service CPU per read (perf stat on the service over a run of five): before 74-78 us, after
// 44-51 us; 1.13 context switches per read on either. Reads still miss 0.5 of SQLite: per read
// SQLite alone costs about 16 us of CPU, the service about 45 (SQLite in it about 20, the
// kernel's loopback send and receive with the wake-up of the other side about 17), the client
// about 24 (almost all of it the kernel's send and receive). The kernel's part on the two sides,
// about 37 us, is already more than twice SQLite's whole read, so the ratio depends on how the
// clients, the service and SQLite share the cores: on the quiet machine (load average 1, three
// repetitions) 184k reads/s against 462k, 0.40; writes 0.85.
//
// Then three changes, each measured in back-to-back pairs of runs of three repetitions with the
// same benchmark binary (load average 7 to 21; service CPU per read from perf stat on the
// service over the run of 192k reads):
//   1. Kept connections waiting in one epoll loop per core, plain reads answered in the loop
//      (tried, not kept): before (a thread per connection) 137k and 145k reads/s, 51-56 us of
//      CPU and 1.11 context switches per read; after 111k and 113k, 52-53 us, 0.75. A quarter
//      fewer switches but no less CPU per read: the wait call and the loop's own receive cost
//      what the saved wake-ups did. With 32 or 64 loops: 111k, 100k.
//   2. A subtree read as two index seeks merged in order, instead of one condition with OR for
//      which SQLite gathered the rows in a temporary table and sorted them: the service's CPU
//      per read fell from 56-60 us to 43-50 us, and SQLite alone (the same statement) read
//      twice as fast, 460k against 900k reads/s, so the ratio fell.
//   3. The client's reads no longer look at the socket before they are sent (a kept connection
//      that the service ended is found by the read itself, which is then sent again): below
//      the noise, 120k to 134k either way.
// Also tried and not kept: SQLite's locks made adaptive (spinning a moment before they sleep)
// in the service: a tenth fewer context switches (1.24 to 1.11 per read), no less CPU per
// read (40-43 us either way at load average 16 to 30).
// The whole against main, three pairs (medians):
//                                                   reads/s  SQLite  ratio  CPU/read  switches
//   before                                           78.4k    457k   0.19    56 us     1.13
//   after                                            92.8k    864k   0.10    48 us     1.19
// Reads now miss their goal by more because SQLite's own read has become so cheap: a read
// through the service costs the two sides' kernels about 37 us of CPU on loopback (sends,
// receives and the wake-up of the other side; two segments per read, no bare
// acknowledgements), four times SQLite's whole read. Of the service's CPU about half is the
// kernel, a fifth SQLite, a tenth the wait for locks (most of it SQLite's lock on its shared
// memory, taken to begin and end each read transaction by 64 readers at once) and a tenth its
// own code.
// Integrated, the quiet machine (load average 1), medians of 3: 252k reads/s against 952k, 0.27
// (before these changes 184k against 462k); writes 3.30k against 3.80k, 0.79.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/client/HttpTransport.hpp"
#include "tests/backend/BackendProcess.hpp"

namespace {

bool Send(backend::HttpConnection& connection, const std::string& method, const std::string& target,
          const nlohmann::json* body = nullptr) {
    return backend::HttpTransport::Send(connection, method, target, body, "").Ok();
}

constexpr int kClients = 64;
constexpr int kWritesPerClient = 40;
constexpr int kReadsPerClient = 1000;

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

// The service's storage, done directly: same library settings, table, pragmas and statements;
// writes go through one shared connection, one transaction at a time, as the service's single
// writer does; reads take a connection each, as the service's reader pool gives them.
class DirectSqlite {
public:
    explicit DirectSqlite(const std::filesystem::path& file) {
        static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
        (void)configured;
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db, 60000);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
                     "CREATE TABLE IF NOT EXISTS tree (path TEXT PRIMARY KEY NOT NULL, value TEXT "
                     "NOT NULL) WITHOUT ROWID;"
                     "CREATE INDEX IF NOT EXISTS tree_value ON tree(value);",
                     nullptr, nullptr, nullptr);
        Prepare("INSERT OR REPLACE INTO tree(path, value) VALUES (?1, ?2)", insert);
        Prepare("DELETE FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3)", clearRange);
        Prepare("DELETE FROM tree WHERE path = ?1", clearExact);
        Prepare(
            "SELECT path, value FROM tree WHERE path = ?1 UNION ALL SELECT path, value FROM tree "
            "WHERE path >= ?2 AND path < ?3 ORDER BY path",
            select);
    }
    ~DirectSqlite() {
        for (sqlite3_stmt* statement : {insert, clearRange, clearExact, select})
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    // What the service runs for a set: the value's subtree and every ancestor's leaf cleared,
    // then the leaf inserted, in one immediate transaction.
    void Write(const std::string& path, const std::string& value) {
        std::lock_guard lock(writeMutex);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        BindRange(clearRange, path);
        Step(clearRange);
        for (auto slash = path.rfind('/'); slash != std::string::npos;
             slash = path.rfind('/', slash - 1)) {
            sqlite3_bind_text(clearExact, 1, path.c_str(), int(slash), SQLITE_TRANSIENT);
            Step(clearExact);
            if (slash == 0) break;
        }
        sqlite3_bind_text(insert, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        Step(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    std::size_t Read(const std::string& path) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        BindRange(select, path);
        std::size_t rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) ++rows;
        sqlite3_reset(select);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return rows;
    }

private:
    void Prepare(const char* sql, sqlite3_stmt*& statement) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    }
    static void BindRange(sqlite3_stmt* statement, const std::string& path) {
        const std::string low = path + "/", high = path + "0";
        sqlite3_bind_text(statement, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, low.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 3, high.c_str(), -1, SQLITE_TRANSIENT);
    }
    static void Step(sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }

    sqlite3* db = nullptr;
    std::mutex writeMutex;
    sqlite3_stmt *insert = nullptr, *clearRange = nullptr, *clearExact = nullptr, *select = nullptr;
};

// Each client keeps its connection through the game's own transport, as the game's backend
// client does, and has it open before the timing starts. Writes wait their turn behind the
// other 63 clients: a generous read time-out.
std::unique_ptr<backend::HttpConnection> Connect(int port) {
    backend::BackendClientOptions options;
    options.port = port;
    options.readTimeout = std::chrono::seconds(120);
    auto connection = backend::HttpTransport(options).Connect();
    Send(*connection, "GET", "/v1/ping");
    return connection;
}

std::string Key(int client, int i) {
    return "open/bench/c" + std::to_string(client) + "/k" + std::to_string(i);
}

void BM_Writes(benchmark::State& state) {
    auto& service = Service::Get();
    TempFolder direct;
    double serviceRate = 0, sqliteRate = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<backend::HttpConnection>> clients(kClients);
        serviceRate = Rate(kWritesPerClient, [&](int c, int i) {
            if (i < 0) {
                clients[c] = Connect(service.process.Port());
                return 0;
            }
            nlohmann::json value = i;
            if (!Send(*clients[c], "PUT", "/v1/db/" + Key(c, i), &value))
                state.SkipWithError("a write failed");
            return 0;
        });
        DirectSqlite writer(direct.Path() / "direct.sqlite3");
        sqliteRate = Rate(kWritesPerClient, [&](int c, int i) {
            if (i >= 0) writer.Write(Key(c, i), std::to_string(i));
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
    auto writer = Connect(service.process.Port());
    for (int c = 0; c < kClients; ++c)
        for (int i = 0; i < 10; ++i) {
            nlohmann::json value = i;
            Send(*writer, "PUT", "/v1/db/" + Key(c, i), &value);
            seed.Write(Key(c, i), std::to_string(i));
        }
    double serviceRate = 0, sqliteRate = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<backend::HttpConnection>> clients(kClients);
        serviceRate = Rate(kReadsPerClient, [&](int c, int i) {
            if (i < 0) {
                clients[c] = Connect(service.process.Port());
                return 0;
            }
            if (!Send(*clients[c], "GET", "/v1/db/" + Key(c, i % 10)))
                state.SkipWithError("a read failed");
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
    auto client = Connect(service.process.Port());
    nlohmann::json body = {{"email", "bench@example.com"}, {"password", "bench-password"}};
    Send(*client, "POST", "/v1/auth/signup", &body);
    for (auto _ : state)
        if (!Send(*client, "POST", "/v1/auth/signin", &body))
            state.SkipWithError("a sign-in failed");
}
BENCHMARK(BM_SignIn)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
