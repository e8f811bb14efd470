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

    // Refresh tokens are kept only as hashes.
    virtual void StoreRefreshToken(const std::string& hash, const std::string& accountId,
                                   std::int64_t expiresAt) = 0;
    // The account of a live refresh token.
    virtual std::optional<std::string> FindRefreshToken(const std::string& hash,
                                                        std::int64_t now) = 0;
    virtual void DeleteRefreshToken(const std::string& hash) = 0;
};

}  // namespace backend
