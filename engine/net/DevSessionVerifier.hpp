#pragma once

#include "engine/net/SessionVerifier.hpp"

namespace engine {

// Development sign-in: "dev:<accountId>:<nickname>" names its own account. Only a server
// started with the development option uses it; it proves nothing.
class DevSessionVerifier : public SessionVerifier {
public:
    std::optional<BoundAccount> Verify(std::string_view token) override;
};

}  // namespace engine
