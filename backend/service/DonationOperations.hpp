#pragma once

#include <optional>

#include "backend/service/OperationRegistry.hpp"
#include "backend/shared/SignedToken.hpp"

namespace backend {

// "grant.donation" {"productId", "receipt"}: a store purchase becomes donation coins. The
// receipt is a signed token from the store (signed with `storeKey`) whose claims name the
// "productId" and a "transactionId"; each transaction is granted once (kept below "receipts").
// The coins come from the product table here, never from the caller, and are added to the
// caller's "donateBalance" in the same step; a balance that would pass the 32-bit range is
// refused. Answers {"granted": coins, "donateBalance": new balance}. Without a store key every
// grant is refused.
class DonationOperations {
public:
    static void Register(OperationRegistry& registry, std::optional<Ed25519PublicKey> storeKey);
    // Adds `coins` to the profile's "donateBalance" within `tree` and answers the new balance;
    // refused (ApiError) without a profile, for a balance that is no number or one that would
    // pass the 32-bit range.
    static std::int64_t AddToDonateBalance(TreeTransaction& tree, const std::string& uid,
                                           int coins);
    // The coins a product grants; 0 for an identifier the table does not hold.
    static int CoinsFor(const std::string& productId);
};

}  // namespace backend
