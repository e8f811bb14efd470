#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace backend {

// One SQLite connection in WAL mode with full synchronous commits, so that a committed
// transaction survives the process being killed.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return db; }
    // Runs statements without results; throws std::runtime_error on failure.
    void Execute(const char* sql);
    // A statement prepared once and kept for the connection's life.
    sqlite3_stmt* Prepare(const char* sql);

private:
    sqlite3* db = nullptr;
};

// Resets a kept statement when it goes out of scope.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement, index, value); }
    // SQLITE_ROW or SQLITE_DONE; throws on errors.
    int Step();
    std::string Text(int column) const;

private:
    sqlite3_stmt* statement;
};

}  // namespace backend
