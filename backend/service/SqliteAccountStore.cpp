#include "backend/service/SqliteAccountStore.hpp"

namespace backend {

namespace {
const char* kColumns =
    "SELECT id, email, password_hash, display_name, provider_subject FROM accounts ";
}

SqliteAccountStore::SqliteAccountStore(const std::filesystem::path& file) : db(file) {
    db.Execute(
        "CREATE TABLE IF NOT EXISTS accounts ("
        " id TEXT PRIMARY KEY NOT NULL, email TEXT UNIQUE, password_hash TEXT NOT NULL,"
        " display_name TEXT NOT NULL, provider_subject TEXT UNIQUE, created_at INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS refresh_tokens ("
        " hash TEXT PRIMARY KEY NOT NULL, account_id TEXT NOT NULL, expires_at INTEGER NOT NULL);");
    byId = db.Prepare((std::string(kColumns) + "WHERE id = ?1").c_str());
    byEmail = db.Prepare((std::string(kColumns) + "WHERE email = ?1").c_str());
    byProvider = db.Prepare((std::string(kColumns) + "WHERE provider_subject = ?1").c_str());
    insert = db.Prepare(
        "INSERT OR IGNORE INTO accounts (id, email, password_hash, display_name, provider_subject,"
        " created_at) VALUES (?1, NULLIF(?2, ''), ?3, ?4, NULLIF(?5, ''), strftime('%s','now'))");
    storeToken = db.Prepare("INSERT OR REPLACE INTO refresh_tokens VALUES (?1, ?2, ?3)");
    findToken =
        db.Prepare("SELECT account_id FROM refresh_tokens WHERE hash = ?1 AND expires_at > ?2");
    deleteToken = db.Prepare("DELETE FROM refresh_tokens WHERE hash = ?1");
}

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

std::optional<Account> SqliteAccountStore::FindByEmail(const std::string& email) {
    return FindOne(byEmail, email);
}

std::optional<Account> SqliteAccountStore::FindByProvider(const std::string& subject) {
    return FindOne(byProvider, subject);
}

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

void SqliteAccountStore::StoreRefreshToken(const std::string& hash, const std::string& accountId,
                                           std::int64_t expiresAt) {
    std::lock_guard lock(mutex);
    StatementUse use(storeToken);
    use.Bind(1, hash);
    use.Bind(2, accountId);
    use.Bind(3, expiresAt);
    use.Step();
}

std::optional<std::string> SqliteAccountStore::FindRefreshToken(const std::string& hash,
                                                                std::int64_t now) {
    std::lock_guard lock(mutex);
    StatementUse use(findToken);
    use.Bind(1, hash);
    use.Bind(2, now);
    if (use.Step() != SQLITE_ROW) return std::nullopt;
    return use.Text(0);
}

void SqliteAccountStore::DeleteRefreshToken(const std::string& hash) {
    std::lock_guard lock(mutex);
    StatementUse use(deleteToken);
    use.Bind(1, hash);
    use.Step();
}

}  // namespace backend
