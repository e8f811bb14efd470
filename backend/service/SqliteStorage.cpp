/*
 * Keeps each leaf of the tree as one row keyed by its path text and serves transactions over those
 * rows. A transaction works on one connection and its prepared statements: a read borrows a pooled
 * connection and gives it back when destroyed, while writes share the single writer connection and
 * hold writerMutex until destroyed. Subtrees are text ranges: "/" is directly followed by "0" in
 * byte order, so the paths from "a/" up to but excluding "a0" are exactly those that start with
 * "a/".
 */
#include "backend/service/SqliteStorage.hpp"

namespace backend {

// Kept statements carry bindings and a cursor, so a connection may serve only one transaction at a
// time.
struct SqliteStorage::Connection {
    explicit Connection(const std::filesystem::path& file) : db(file) {
        begin = db.Prepare("BEGIN");
        beginImmediate = db.Prepare("BEGIN IMMEDIATE");
        commit = db.Prepare("COMMIT");
        rollback = db.Prepare("ROLLBACK");
        // Two seeks merged in order: one condition with OR would collect the rows in a
        // temporary table and sort them, which costs a read about a fifth of its time.
        subtree = db.Prepare(
            "SELECT path, value FROM tree WHERE path = ?1 UNION ALL SELECT path, value FROM tree "
            "WHERE path >= ?2 AND path < ?3 ORDER BY path");
        all = db.Prepare("SELECT path, value FROM tree ORDER BY path");
        where = db.Prepare(
            "SELECT path FROM tree WHERE value = ?1 AND path >= ?2 AND path < ?3 AND "
            "substr(path, -length(?4)) = ?4");
        clearRange = db.Prepare("DELETE FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
        clearAll = db.Prepare("DELETE FROM tree");
        clearExact = db.Prepare("DELETE FROM tree WHERE path = ?1");
        // OR REPLACE overwrites a row that already has this path instead of failing on the primary
        // key.
        insert = db.Prepare("INSERT OR REPLACE INTO tree(path, value) VALUES (?1, ?2)");
    }
    SqliteConnection db;
    sqlite3_stmt *begin, *beginImmediate, *commit, *rollback, *subtree, *all, *where, *clearRange,
        *clearAll, *clearExact, *insert;
};

namespace {
// For statements that need no bindings and whose rows do not matter. The reset happens even when
// Step throws, so the statement can be used again.
void Run(sqlite3_stmt* statement) {
    StatementUse use(statement);
    use.Step();
}

// Binds ?1 to `path` and ?2, ?3 to the range of paths strictly below it: ["path/", "path0").
void BindSubtree(StatementUse& use, const std::string& path) {
    // For "a/b" this binds "a/b", "a/b/" and "a/b0": "a/b/c" falls inside, "a/b-c" sorts before
    // the range and "a/bc" after it. The root must not come here, because its empty text would
    // give the range from "/" to "0"; callers handle it first.
    use.Bind(1, path);
    use.Bind(2, path + "/");
    use.Bind(3, path + "0");
}
}  // namespace

class SqliteTransaction : public StorageTransaction {
public:
    SqliteTransaction(SqliteStorage& storage, SqliteStorage::Connection* connection,
                      std::unique_ptr<SqliteStorage::Connection> pooled,
                      std::unique_lock<std::mutex> lock)
        : storage(storage),
          connection(connection),
          pooled(std::move(pooled)),
          lock(std::move(lock)) {
        // The parameter of the same name was moved from and no longer owns anything, hence
        // this->lock. BEGIN IMMEDIATE takes SQLite's write lock at once rather than at the first
        // write. If this throws, the destructor does not run: a pooled connection is closed
        // instead of returned, and the mutex is released.
        Run(this->lock.owns_lock() ? connection->beginImmediate : connection->begin);
    }
    ~SqliteTransaction() override {
        // Exceptions are swallowed because one leaving a destructor would end the process. The
        // lock is a member and so is released only after this body, which keeps the writer
        // connection exclusive during the rollback.
        if (!done) {
            try {
                // A read has nothing to undo, and a commit ends it for less than a rollback.
                Run(lock.owns_lock() ? connection->rollback : connection->commit);
            } catch (...) {
            }
        }
        if (pooled) storage.ReturnReader(std::move(pooled));
    }

    std::vector<LeafRow> ReadSubtree(const TreePath& path) override {
        std::vector<LeafRow> rows;
        if (path.IsRoot()) {
            StatementUse use(connection->all);
            while (use.Step() == SQLITE_ROW) rows.emplace_back(use.Text(0), use.Text(1));
            return rows;
        }
        StatementUse use(connection->subtree);
        BindSubtree(use, path.Text());
        while (use.Step() == SQLITE_ROW) rows.emplace_back(use.Text(0), use.Text(1));
        return rows;
    }

    // Selects rows by value, range and path ending, then cuts the key out of the path. With parent
    // "a" and child "b/c", the row "a/k/b/c" loses the 2 bytes of "a/" and the 4 bytes of "/b/c",
    // which leaves "k".
    std::vector<std::string> FindChildrenWhere(const TreePath& parent, const TreePath& child,
                                               const std::string& leaf) override {
        std::string parentText = parent.Text();
        std::string low = parent.IsRoot() ? std::string() : parentText + "/";
        // Below the root there is no prefix to bound the range. The byte 0xFF does not occur in
        // UTF-8, so this bound sorts after every well-formed path.
        std::string high = parent.IsRoot() ? std::string("\xff\xff") : parentText + "0";
        std::string suffix = "/" + child.Text();
        StatementUse use(connection->where);
        use.Bind(1, leaf);
        use.Bind(2, low);
        use.Bind(3, high);
        use.Bind(4, suffix);
        std::vector<std::string> keys;
        while (use.Step() == SQLITE_ROW) {
            std::string path = use.Text(0);
            std::string key = path.substr(low.size(), path.size() - low.size() - suffix.size());
            // Only direct children: the key itself holds no separator.
            if (!key.empty() && key.find('/') == std::string::npos) keys.push_back(std::move(key));
        }
        return keys;
    }

    void Clear(const TreePath& path) override {
        if (path.IsRoot()) {
            Run(connection->clearAll);
            return;
        }
        {
            StatementUse use(connection->clearRange);
            BindSubtree(use, path.Text());
            use.Step();
        }
        // A leaf cannot also have children, so a value about to be stored at "a/b/c" must displace
        // leaves at "a/b" and "a". The loop visits those two and stops at the root.
        for (TreePath ancestor = path.Parent(); !ancestor.IsRoot(); ancestor = ancestor.Parent()) {
            StatementUse use(connection->clearExact);
            use.Bind(1, ancestor.Text());
            use.Step();
        }
    }

    void Insert(const std::vector<LeafRow>& rows) override {
        for (const auto& [path, value] : rows) {
            StatementUse use(connection->insert);
            use.Bind(1, path);
            use.Bind(2, value);
            use.Step();
        }
    }

    void Commit() override {
        // The flag is set only once COMMIT has succeeded; if it throws, the destructor still tries
        // to roll back.
        Run(connection->commit);
        done = true;
    }

private:
    SqliteStorage& storage;
    SqliteStorage::Connection* connection;
    // Null for a write, whose connection stays owned by the storage.
    std::unique_ptr<SqliteStorage::Connection> pooled;
    // Owning this lock is also what marks the transaction as a write.
    std::unique_lock<std::mutex> lock;
    bool done = false;
};

// The table must exist before a Connection is built, since preparing its statements fails without
// it. A separate connection creates the schema and is closed before the writer opens. The
// parameter has been moved from, so the member is used.
SqliteStorage::SqliteStorage(std::filesystem::path file) : file(std::move(file)) {
    {
        SqliteConnection setup(this->file);
        setup.Execute(
            "CREATE TABLE IF NOT EXISTS tree (path TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
            "WITHOUT ROWID;"
            "CREATE INDEX IF NOT EXISTS tree_value ON tree(value);");
    }
    writer = std::make_unique<Connection>(this->file);
}

// Defined here because destroying the connections needs the complete Connection type. Transactions
// must be gone by then, as they refer back to the storage.
SqliteStorage::~SqliteStorage() = default;

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::TakeReader() {
    {
        std::lock_guard guard(readersMutex);
        if (!readers.empty()) {
            auto connection = std::move(readers.back());
            readers.pop_back();
            return connection;
        }
    }
    // Opened outside the mutex, so a slow open does not hold up other readers. The number of
    // concurrent readers has no limit here.
    return std::make_unique<Connection>(file);
}

void SqliteStorage::ReturnReader(std::unique_ptr<Connection> connection) {
    std::lock_guard guard(readersMutex);
    // Only idle connections are capped: beyond 64, the returned one is closed when the argument is
    // destroyed.
    if (readers.size() < 64) readers.push_back(std::move(connection));
}

std::unique_ptr<StorageTransaction> SqliteStorage::BeginRead() {
    auto connection = TakeReader();
    // Fetched before the move, after which connection.get() would be null.
    auto* raw = connection.get();
    return std::make_unique<SqliteTransaction>(*this, raw, std::move(connection),
                                               std::unique_lock<std::mutex>());
}

std::unique_ptr<StorageTransaction> SqliteStorage::BeginWrite() {
    // The lock travels into the transaction, so the next writer waits until this one is destroyed,
    // not merely committed. A thread must not begin a second write while it holds one.
    std::unique_lock lock(writerMutex);
    return std::make_unique<SqliteTransaction>(*this, writer.get(), nullptr, std::move(lock));
}

}  // namespace backend
