#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "backend/shared/VerifiedSession.hpp"

namespace backend {

// Checks a backend session token offline (game servers at the connection handshake).
class SessionVerifier {
public:
    virtual ~SessionVerifier() = default;
    // Empty unless the token is well formed, signed by the backend, meant for this audience and
    // not expired at `now`.
    virtual std::optional<VerifiedSession> Verify(
        std::string_view token, std::chrono::system_clock::time_point now) const = 0;
};

}  // namespace backend
