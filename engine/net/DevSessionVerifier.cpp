/*
 * Splits a token at the first colon after its prefix, so "dev:7:Ann:B" gives account "7" and
 * nickname "Ann:B"; an empty account or nickname gives no account.
 */
#include "engine/net/DevSessionVerifier.hpp"

#include <string>

namespace engine {

std::optional<BoundAccount> DevSessionVerifier::Verify(std::string_view token) {
    constexpr std::string_view prefix = "dev:";
    if (!token.starts_with(prefix)) return std::nullopt;
    token.remove_prefix(prefix.size());
    const auto colon = token.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == token.size())
        return std::nullopt;
    return BoundAccount{std::string(token.substr(0, colon)), std::string(token.substr(colon + 1))};
}

}  // namespace engine
