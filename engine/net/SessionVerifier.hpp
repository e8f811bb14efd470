#pragma once

#include <optional>
#include <string_view>

#include "engine/net/BoundAccount.hpp"

namespace engine {

// Checks a client's sign-in token; nullopt when it does not prove an account.
class SessionVerifier {
public:
    virtual ~SessionVerifier() = default;
    virtual std::optional<BoundAccount> Verify(std::string_view token) = 0;
};

}  // namespace engine
