/*
 * Declares an account store that shares one SQLite connection and one set of prepared statements
 * among its callers. A single mutex covers them all, because a statement holds its bindings and
 * current row between calls, so calls run one after another.
 */
#pragma once

#include <filesystem>
#include <mutex>

#include "backend/service/AccountStore.hpp"
#include "backend/service/SqliteConnection.hpp"

namespace backend {

class SqliteAccountStore : public AccountStore {
public:
    explicit SqliteAccountStore(const std::filesystem::path& file);

    std::optional<Account> FindById(const std::string& id) override;
    std::optional<Account> FindByEmail(const std::string& email) override;
    std::optional<Account> FindByProvider(const std::string& subject) override;
    bool Insert(const Account& account) override;
    void StoreRefreshToken(const std::string& hash, const std::string& accountId,
                           const std::string& family, std::int64_t expiresAt) override;
    // An empty result means the caller has to sign in again: the token was not found, had expired
    // or was reused after the grace.
    std::optional<std::string> RotateRefreshToken(const std::string& hash, const std::string& next,
                                                  std::int64_t now, std::int64_t nextExpiresAt,
                                                  std::int64_t graceSeconds) override;
    void DeleteRefreshToken(const std::string& hash) override;
    bool SpendProviderSignIn(const std::string& hash, std::int64_t expiresAt,
                             std::int64_t now) override;
    bool ProviderSignInSpent(const std::string& hash, std::int64_t now) override;
    void StoreRecordKey(const std::string& path, const std::string& hash) override;
    std::optional<std::string> FindRecordKey(const std::string& hash) override;

private:
    // Locks `mutex` itself, unlike the helpers below, so calling it with the lock held would
    // deadlock.
    std::optional<Account> FindOne(sqlite3_stmt* statement, const std::string& value);
    // The caller holds `mutex`.
    void Store(const std::string& hash, const std::string& accountId, const std::string& family,
               std::int64_t expiresAt);
    // Moves the family's tokens in state `from` to `state`.
    void SetFamilyState(const std::string& family, int state, std::int64_t usedAt, int from);
    // Needs `mutex` held by the caller as well.
    void DeleteFamily(const std::string& family);

    std::mutex mutex;
    SqliteConnection db;
    // Not owned here: the connection's destructor finalizes them, so they must not be used after
    // `db` is gone.
    sqlite3_stmt *byId, *byEmail, *byProvider, *insert, *storeToken, *findToken, *useToken,
        *setFamily, *deleteFamily, *storeRecordKey, *findRecordKey, *dropSpent, *spend, *findSpent;
};

}  // namespace backend
