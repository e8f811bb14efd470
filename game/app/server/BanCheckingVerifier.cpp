/*
 * Runs the inner check first and asks about a ban only for an account it accepted; the account
 * passes unchanged only when the answer is a definite false.
 */
#include "game/app/server/BanCheckingVerifier.hpp"

namespace game {

std::optional<engine::BoundAccount> BanCheckingVerifier::Verify(std::string_view token) {
    auto account = inner->Verify(token);
    if (!account) return std::nullopt;
    const std::optional<bool> banned = isBanned(account->accountId);
    if (!banned) {
        log.Warning("the ban status of an account cannot be read: its connection is refused");
        return std::nullopt;
    }
    if (*banned) {
        log.Info("a banned account was refused");
        return std::nullopt;
    }
    return account;
}

}  // namespace game
