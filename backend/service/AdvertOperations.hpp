#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "backend/service/OperationRegistry.hpp"
#include "backend/shared/SignedToken.hpp"

namespace backend {

// "grant.advertReward" {"confirmation"}: a watched rewarded advert becomes donation coins. The
// confirmation is the advert network's signed token (signed with `networkKey`) with the claims
// "account", "unit", "impression" and "iat"; the network signs one only once the advert has been
// watched to its reward. Granted only when the unit is the rewarded unit, the account is the
// caller, the confirmation is recent and its impression was never granted before (kept below
// "advert_rewards"). The coins come from this table, never from the caller. Answers
// {"granted": coins, "donateBalance": new balance}. Without a key every grant is refused.
class AdvertOperations {
public:
    static constexpr int kRewardCoins = 2;
    static constexpr std::chrono::seconds kMaxAge{600};
    static constexpr std::chrono::seconds kClockSkew{60};
    static constexpr std::size_t kMaxImpressionBytes = 256;

    struct Settings {
        std::optional<Ed25519PublicKey> networkKey;
        std::string rewardedUnit;
    };
    static void Register(OperationRegistry& registry, Settings settings);
};

}  // namespace backend
