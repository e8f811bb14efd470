#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/net/SessionVerifier.hpp"

namespace game {

// A session check that also refuses an account whose profile says "Banned" true. The ban is
// read when the connection binds; an account whose status cannot be read is refused too (the
// client may try again).
class BanCheckingVerifier : public engine::SessionVerifier {
public:
    // True or false, or nothing when the status cannot be read.
    using BannedQuery = std::function<std::optional<bool>(const std::string& accountId)>;

    BanCheckingVerifier(std::shared_ptr<engine::SessionVerifier> inner, BannedQuery isBanned,
                        engine::Log& log)
        : inner(std::move(inner)), isBanned(std::move(isBanned)), log(log) {}

    std::optional<engine::BoundAccount> Verify(std::string_view token) override;

private:
    std::shared_ptr<engine::SessionVerifier> inner;
    BannedQuery isBanned;
    engine::Log& log;
};

}  // namespace game
