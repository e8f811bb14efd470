/*
 * Verifies the token against the current system time and passes on account id and nickname; a
 * session without an account id is refused.
 */
#include "game/app/server/BackendSessionVerifier.hpp"

#include <chrono>

namespace game {

std::optional<engine::BoundAccount> BackendSessionVerifier::Verify(std::string_view token) {
    auto session = verifier->Verify(token, std::chrono::system_clock::now());
    if (!session || session->accountId.empty()) return std::nullopt;
    return engine::BoundAccount{session->accountId, session->nickname};
}

}  // namespace game
