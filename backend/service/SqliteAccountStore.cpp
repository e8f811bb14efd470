/*
 * Keeps accounts, refresh tokens, record keys and spent provider sign-ins in one SQLite database.
 * The constructor creates or upgrades the tables and prepares the statements once; after that each
 * public method takes the mutex, binds its values to a shared statement through StatementUse and
 * steps it. Token rotation and the spending of a provider sign-in run inside InTransaction.
 * Refresh tokens belong to families: a rotation adds the next token to the same family, and a late
 * reuse or a deletion removes the whole family.
 */
#include "backend/service/SqliteAccountStore.hpp"

namespace backend {

namespace {
// FindOne reads these columns by position into Account, so the order here and there must change
// together.
const char* kColumns =
    "SELECT id, email, password_hash, display_name, provider_subject FROM accounts ";

// A refresh token's state: live, used once (taken again only within the grace), spent.
constexpr int kLive = 0, kUsed = 1, kSpent = 2;

// Preparing a statement resolves its names without running it, so a missing column shows up as an
// error. The names are pasted into the SQL text, so pass only fixed identifiers.
bool HasColumn(sqlite3* db, const char* table, const char* column) {
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("SELECT ") + column + " FROM " + table + " LIMIT 0";
    bool found = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
    return found;
}

// Runs the statements between BEGIN and COMMIT; an exception rolls back.
template <class Work>
void InTransaction(SqliteConnection& db, Work&& work) {
    // IMMEDIATE takes the write lock at the start, so no other connection can write between a read
    // in `work` and the update based on it. A plain return from `work` still reaches COMMIT; only
    // an exception rolls back.
    db.Execute("BEGIN IMMEDIATE");
    try {
        work();
    } catch (...) {
        db.Execute("ROLLBACK");
        throw;
    }
    db.Execute("COMMIT");
}
}  // namespace

// The order matters: tables, then columns an older table lacks, then the index on `family`, then
// the statements, because SQLite refuses to index or prepare against a column that does not exist.
// CREATE TABLE IF NOT EXISTS leaves an existing table's columns alone, hence the separate column
// check.
SqliteAccountStore::SqliteAccountStore(const std::filesystem::path& file) : db(file) {
    db.Execute(
        "CREATE TABLE IF NOT EXISTS accounts ("
        " id TEXT PRIMARY KEY NOT NULL, email TEXT UNIQUE, password_hash TEXT NOT NULL,"
        " display_name TEXT NOT NULL, provider_subject TEXT UNIQUE, created_at INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS refresh_tokens ("
        " hash TEXT PRIMARY KEY NOT NULL, account_id TEXT NOT NULL, expires_at INTEGER NOT NULL,"
        " family TEXT NOT NULL DEFAULT '', state INTEGER NOT NULL DEFAULT 0,"
        " used_at INTEGER NOT NULL DEFAULT 0);");
    // Tokens from before families: each becomes a family of its own.
    if (!HasColumn(db.Handle(), "refresh_tokens", "family"))
        db.Execute(
            "ALTER TABLE refresh_tokens ADD COLUMN family TEXT NOT NULL DEFAULT '';"
            "ALTER TABLE refresh_tokens ADD COLUMN state INTEGER NOT NULL DEFAULT 0;"
            "ALTER TABLE refresh_tokens ADD COLUMN used_at INTEGER NOT NULL DEFAULT 0;"
            "UPDATE refresh_tokens SET family = hash;");
    db.Execute(
        "CREATE INDEX IF NOT EXISTS refresh_families ON refresh_tokens (family);"
        "CREATE TABLE IF NOT EXISTS record_keys ("
        " path TEXT PRIMARY KEY NOT NULL, hash TEXT UNIQUE NOT NULL);"
        "CREATE TABLE IF NOT EXISTS spent_provider_sign_ins ("
        " hash TEXT PRIMARY KEY NOT NULL, expires_at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS spent_provider_expiry ON spent_provider_sign_ins "
        "(expires_at);");
    byId = db.Prepare((std::string(kColumns) + "WHERE id = ?1").c_str());
    byEmail = db.Prepare((std::string(kColumns) + "WHERE email = ?1").c_str());
    byProvider = db.Prepare((std::string(kColumns) + "WHERE provider_subject = ?1").c_str());
    // NULLIF stores an empty email or provider subject as NULL, since a UNIQUE column takes many
    // NULLs but only one empty text. OR IGNORE turns a clash into zero changed rows, which Insert
    // reports as false.
    insert = db.Prepare(
        "INSERT OR IGNORE INTO accounts (id, email, password_hash, display_name, provider_subject,"
        " created_at) VALUES (?1, NULLIF(?2, ''), ?3, ?4, NULLIF(?5, ''), strftime('%s','now'))");
    storeToken = db.Prepare(
        "INSERT OR REPLACE INTO refresh_tokens (hash, account_id, expires_at, family, state,"
        " used_at) VALUES (?1, ?2, ?3, ?4, 0, 0)");
    // The expiry test is part of the lookup, so an expired token looks the same as an unknown one.
    findToken = db.Prepare(
        "SELECT account_id, family, state, used_at FROM refresh_tokens"
        " WHERE hash = ?1 AND expires_at > ?2");
    useToken = db.Prepare("UPDATE refresh_tokens SET state = ?2, used_at = ?3 WHERE hash = ?1");
    setFamily = db.Prepare(
        "UPDATE refresh_tokens SET state = ?2, used_at = ?3 WHERE family = ?1 AND state = ?4");
    deleteFamily = db.Prepare("DELETE FROM refresh_tokens WHERE family = ?1");
    storeRecordKey = db.Prepare("INSERT OR REPLACE INTO record_keys (path, hash) VALUES (?1, ?2)");
    findRecordKey = db.Prepare("SELECT path FROM record_keys WHERE hash = ?1");
    dropSpent = db.Prepare("DELETE FROM spent_provider_sign_ins WHERE expires_at <= ?1");
    spend = db.Prepare(
        "INSERT OR IGNORE INTO spent_provider_sign_ins (hash, expires_at) VALUES (?1, ?2)");
    findSpent =
        db.Prepare("SELECT 1 FROM spent_provider_sign_ins WHERE hash = ?1 AND expires_at > ?2");
}

// Takes the lock itself and serves the three lookups, whose statements each have a single
// parameter. Columns that are NULL come back as empty strings.
std::optional<Account> SqliteAccountStore::FindOne(sqlite3_stmt* statement,
                                                   const std::string& value) {
    std::lock_guard lock(mutex);
    StatementUse use(statement);
    use.Bind(1, value);
    if (use.Step() != SQLITE_ROW) return std::nullopt;
    return Account{use.Text(0), use.Text(1), use.Text(2), use.Text(3), use.Text(4)};
}

std::optional<Account> SqliteAccountStore::FindById(const std::string& id) {
    return FindOne(byId, id);
}

// The column uses SQLite's default collation, which compares bytes, so the email must be spelled
// as it was stored, case included.
std::optional<Account> SqliteAccountStore::FindByEmail(const std::string& email) {
    return FindOne(byEmail, email);
}

std::optional<Account> SqliteAccountStore::FindByProvider(const std::string& subject) {
    return FindOne(byProvider, subject);
}

// Returns false when the id, email or provider subject is already taken. The change count belongs
// to the connection's latest write, so it has to be read before the lock is released.
bool SqliteAccountStore::Insert(const Account& account) {
    std::lock_guard lock(mutex);
    StatementUse use(insert);
    use.Bind(1, account.id);
    use.Bind(2, account.email);
    use.Bind(3, account.passwordHash);
    use.Bind(4, account.displayName);
    use.Bind(5, account.providerSubject);
    use.Step();
    return sqlite3_changes(db.Handle()) == 1;
}

// Takes no lock because RotateRefreshToken calls it with the mutex held, and a std::mutex cannot
// be locked again by the same thread.
void SqliteAccountStore::Store(const std::string& hash, const std::string& accountId,
                               const std::string& family, std::int64_t expiresAt) {
    StatementUse use(storeToken);
    use.Bind(1, hash);
    use.Bind(2, accountId);
    use.Bind(3, expiresAt);
    use.Bind(4, family);
    use.Step();
}

void SqliteAccountStore::SetFamilyState(const std::string& family, int state, std::int64_t usedAt,
                                        int from) {
    StatementUse use(setFamily);
    use.Bind(1, family);
    use.Bind(2, std::int64_t{state});
    use.Bind(3, usedAt);
    use.Bind(4, std::int64_t{from});
    use.Step();
}

void SqliteAccountStore::DeleteFamily(const std::string& family) {
    StatementUse use(deleteFamily);
    use.Bind(1, family);
    use.Step();
}

void SqliteAccountStore::StoreRefreshToken(const std::string& hash, const std::string& accountId,
                                           const std::string& family, std::int64_t expiresAt) {
    std::lock_guard lock(mutex);
    Store(hash, accountId, family, expiresAt);
}

// Exchanges a token for `next` and returns its account, or nothing if it is unknown, expired or
// reused too late. Say A is exchanged for B at 1000 with a grace of 30: A is used and B live. A
// again at 1020 makes both spent and stores C as the live one. A again at 1040 instead is past the
// grace, so the family is deleted and both A and B stop working.
std::optional<std::string> SqliteAccountStore::RotateRefreshToken(const std::string& hash,
                                                                  const std::string& next,
                                                                  std::int64_t now,
                                                                  std::int64_t nextExpiresAt,
                                                                  std::int64_t graceSeconds) {
    std::lock_guard lock(mutex);
    std::optional<std::string> accountId;
    InTransaction(db, [&] {
        std::string family;
        int state = 0;
        std::int64_t usedAt = 0;
        {
            StatementUse find(findToken);
            find.Bind(1, hash);
            find.Bind(2, now);
            // Leaves only the lambda: the transaction commits with nothing changed and the caller
            // gets an empty result.
            if (find.Step() != SQLITE_ROW) return;
            accountId = find.Text(0);
            family = find.Text(1);
            state = sqlite3_column_int(findToken, 2);
            usedAt = sqlite3_column_int64(findToken, 3);
        }
        // The previously used token has to become spent before this one is marked used; in the
        // other order the family update would catch this token too and leave it no grace.
        if (state == kLive) {
            // Only the token used last may be taken again.
            SetFamilyState(family, kSpent, now, kUsed);
            StatementUse use(useToken);
            use.Bind(1, hash);
            use.Bind(2, std::int64_t{kUsed});
            use.Bind(3, now);
            use.Step();
        } else if (state == kUsed && now - usedAt <= graceSeconds) {
            // The token handed out by the earlier exchange is retired as well, so `next` ends up
            // as the family's only live token.
            SetFamilyState(family, kSpent, now, kUsed);
            SetFamilyState(family, kSpent, now, kLive);
        } else {
            // A token used twice is in two hands: neither keeps the session.
            DeleteFamily(family);
            // Clearing the account makes the caller see a failure. Returning, not throwing, is
            // essential: an exception would roll the family's deletion back.
            accountId.reset();
            return;
        }
        Store(next, *accountId, family, nextExpiresAt);
    });
    return accountId;
}

// Ends the whole session, not just one token: the family's other tokens go too. An unknown hash
// does nothing.
void SqliteAccountStore::DeleteRefreshToken(const std::string& hash) {
    std::lock_guard lock(mutex);
    std::string family;
    {
        StatementUse find(findToken);
        find.Bind(1, hash);
        // With 0 as the current time the expiry test passes for expired tokens too, so their
        // family can still be found and removed.
        find.Bind(2, std::int64_t{0});
        if (find.Step() != SQLITE_ROW) return;
        family = find.Text(1);
    }
    DeleteFamily(family);
}

// Returns true for the first use of a hash and false for a repeat while its row remains. The
// insert itself is the test, so two callers cannot both be first.
bool SqliteAccountStore::SpendProviderSignIn(const std::string& hash, std::int64_t expiresAt,
                                             std::int64_t now) {
    std::lock_guard lock(mutex);
    bool first = false;
    InTransaction(db, [&] {
        {
            StatementUse drop(dropSpent);
            drop.Bind(1, now);
            drop.Step();
        }
        StatementUse use(spend);
        use.Bind(1, hash);
        use.Bind(2, expiresAt);
        use.Step();
        first = sqlite3_changes(db.Handle()) == 1;
    });
    return first;
}

// Looks without spending. A row that expires exactly at `now` does not count here, matching the
// deletion in SpendProviderSignIn, which drops it at that same second.
bool SqliteAccountStore::ProviderSignInSpent(const std::string& hash, std::int64_t now) {
    std::lock_guard lock(mutex);
    StatementUse use(findSpent);
    use.Bind(1, hash);
    use.Bind(2, now);
    return use.Step() == SQLITE_ROW;
}

// Both columns are unique, and OR REPLACE removes rows that clash on either one: a new hash for a
// path retires the old hash, and a hash given to another path leaves its former path.
void SqliteAccountStore::StoreRecordKey(const std::string& path, const std::string& hash) {
    std::lock_guard lock(mutex);
    StatementUse use(storeRecordKey);
    use.Bind(1, path);
    use.Bind(2, hash);
    use.Step();
}

std::optional<std::string> SqliteAccountStore::FindRecordKey(const std::string& hash) {
    std::lock_guard lock(mutex);
    StatementUse use(findRecordKey);
    use.Bind(1, hash);
    if (use.Step() != SQLITE_ROW) return std::nullopt;
    return use.Text(0);
}

}  // namespace backend
