#pragma once

#include <memory>

#include "backend/shared/SessionVerifier.hpp"
#include "engine/net/SessionVerifier.hpp"

namespace game {

// The connection handshake's check of a backend session token: signature, audience and expiry,
// offline, with the backend's public key.
class BackendSessionVerifier : public engine::SessionVerifier {
public:
    explicit BackendSessionVerifier(std::unique_ptr<backend::SessionVerifier> verifier)
        : verifier(std::move(verifier)) {}

    std::optional<engine::BoundAccount> Verify(std::string_view token) override;

private:
    std::unique_ptr<backend::SessionVerifier> verifier;
};

}  // namespace game
