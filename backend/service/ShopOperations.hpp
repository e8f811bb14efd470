#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/service/JsonTree.hpp"
#include "backend/service/OperationRegistry.hpp"

namespace backend {

// "shop.purchaseSkin" {"skinName"}: buys a skin with donation coins in one transaction. The
// price and the item it fits come only from the shop entry (shop/<key>) whose "skinName" is the
// name; then the caller's "donateBalance" is tested, then ownership; a purchase lowers the
// balance and writes users/<uid>/skins/<skinName> {"modelId", "skinName"} together. Answers
// {"status": "purchased" | "insufficientBalance" | "alreadyOwned"}; a name that no entry holds
// is refused ("no such skin") and changes nothing.
class ShopOperations {
public:
    // Skin names are record keys and asset key stems: plain and short.
    static constexpr std::size_t kMaxSkinNameBytes = 64;

    struct Entry {
        std::string skinName;
        std::int32_t modelId = 0;
        std::int32_t price = 0;
    };

    static void Register(OperationRegistry& registry);
    // A shop entry as the purchase reads it: a record with a valid "skinName", an integer
    // "modelId" and a whole, non-negative "price" (numbers or their text); nothing otherwise.
    static std::optional<Entry> ReadEntry(const Json& record);
    static bool IsValidSkinName(const std::string& name);
};

}  // namespace backend
