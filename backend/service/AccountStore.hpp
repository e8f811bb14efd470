#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/service/Account.hpp"

namespace backend {

// Where accounts and refresh tokens live (beside the tree in the same database by default).
class AccountStore {
public:
    virtual ~AccountStore() = default;

    virtual std::optional<Account> FindById(const std::string& id) = 0;
    virtual std::optional<Account> FindByEmail(const std::string& email) = 0;
    virtual std::optional<Account> FindByProvider(const std::string& subject) = 0;
    // False when the e-mail address or the linked identity is taken.
    virtual bool Insert(const Account& account) = 0;

    // Refresh tokens are kept only as hashes. The tokens that one sign-in leads to form a
    // family: each is used once and replaced by the next.
    virtual void StoreRefreshToken(const std::string& hash, const std::string& accountId,
                                   const std::string& family, std::int64_t expiresAt) = 0;
    // In one step: takes the live token `hash` and stores `next` in its place (expiring at
    // `nextExpiresAt`); answers its account. The token used last is taken once more within
    // `graceSeconds` of its use (its answer may have been lost), which spends every token of
    // the family before `next`; any other reuse revokes the family. Nothing for an unknown,
    // expired or revoked token.
    virtual std::optional<std::string> RotateRefreshToken(const std::string& hash,
                                                          const std::string& next, std::int64_t now,
                                                          std::int64_t nextExpiresAt,
                                                          std::int64_t graceSeconds) = 0;
    // Revokes the token's family.
    virtual void DeleteRefreshToken(const std::string& hash) = 0;

    // Provider sign-ins that were granted a session, by a digest of the identity and the
    // sign-in's nonce, kept until their ID token expires so that the token signs in once. True
    // only for the first spend; entries past their expiry are dropped on the way.
    virtual bool SpendProviderSignIn(const std::string& hash, std::int64_t expiresAt,
                                     std::int64_t now) = 0;
    virtual bool ProviderSignInSpent(const std::string& hash, std::int64_t now) = 0;

    // Record keys (kept as hashes), one per path: a new one replaces the old.
    virtual void StoreRecordKey(const std::string& path, const std::string& hash) = 0;
    virtual std::optional<std::string> FindRecordKey(const std::string& hash) = 0;
};

}  // namespace backend
