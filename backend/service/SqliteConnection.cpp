/*
 * Opens a SQLite database and turns the C library's error codes into std::runtime_error. Prepared
 * statements stay tied to the connection, which finalizes them when it closes. The connection is
 * opened without SQLite's own mutex, so callers have to keep threads from using it or its
 * statements at once.
 */
#include "backend/service/SqliteConnection.hpp"

#include <stdexcept>

namespace backend {

namespace {
// SQLite counts its memory use under one process-wide lock by default, which every request's
// allocations then wait for. Nothing here reads those counts; this has to happen before the
// library's first use, so the first connection does it.
void WithoutMemoryCounts() {
    // A static local is initialized once even when several threads arrive together.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}
}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    WithoutMemoryCounts();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still return a handle, which holds the message and needs closing.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // Waits up to ten seconds for another connection's lock before failing.
    sqlite3_busy_timeout(db, 10000);
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses while statements remain. Asking for the first one each time works
    // because the previous one is gone.
    sqlite3_stmt* statement = nullptr;
    while ((statement = sqlite3_next_stmt(db, nullptr)) != nullptr) sqlite3_finalize(statement);
    sqlite3_close(db);
}

void SqliteConnection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + message);
    }
}

sqlite3_stmt* SqliteConnection::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    return statement;
}

int StatementUse::Step() {
    int result = sqlite3_step(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throw std::runtime_error(std::string("sqlite: ") +
                                 sqlite3_errmsg(sqlite3_db_handle(statement)));
    return result;
}

// A NULL column gives an empty string; the explicit length keeps embedded zero bytes.
std::string StatementUse::Text(int column) const {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace backend
