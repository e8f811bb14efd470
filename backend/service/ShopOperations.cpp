/*
 * Registers an operation that trades a caller's balance for a skin inside the transaction it is
 * handed. The handler looks the requested name up among the shop's entries, reading each through
 * ReadEntry, then checks profile, balance and ownership. The two writes come after all the checks,
 * so a refusal or a status other than "purchased" writes nothing.
 */
#include "backend/service/ShopOperations.hpp"

#include <charconv>

#include "backend/service/ApiError.hpp"
#include "backend/service/TreePath.hpp"

namespace backend {

namespace {
// A stored number in its text form, as every reader parses it: 5 and "5" alike, 5.5 not.
std::optional<std::int32_t> Integer(const Json& value) {
    if (!value.is_string() && !value.is_number_integer()) return std::nullopt;
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::int32_t number = 0;
    // std::from_chars accepts no leading space or plus sign and reports 2147483648 as out of
    // range. For "5.5" it stops at the point, so the end check refuses it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}
}  // namespace

bool ShopOperations::IsValidSkinName(const std::string& name) {
    // The limit counts bytes, so letters outside ASCII use up more than one each.
    return name.size() <= kMaxSkinNameBytes && TreePath::IsValidKey(name);
}

std::optional<ShopOperations::Entry> ShopOperations::ReadEntry(const Json& record) {
    if (!record.is_object() || !record.contains("skinName") || !record["skinName"].is_string())
        return std::nullopt;
    Entry entry;
    entry.skinName = record["skinName"].get<std::string>();
    // A missing key yields a null value, which Integer refuses, so both fields are required.
    auto modelId = Integer(record.value("modelId", Json()));
    auto price = Integer(record.value("price", Json()));
    if (!IsValidSkinName(entry.skinName) || !modelId || !price || *price < 0) return std::nullopt;
    entry.modelId = *modelId;
    entry.price = *price;
    return entry;
}

void ShopOperations::Register(OperationRegistry& registry) {
    registry.Add("shop.purchaseSkin", [](const RequestAuth& caller, const Json& args,
                                         TreeTransaction& tree) {
        if (!args.is_object() || !args.contains("skinName") || !args["skinName"].is_string())
            throw ApiError(400, ErrorCode::InvalidRequest, "a purchase needs a \"skinName\" text");
        const std::string skinName = args["skinName"].get<std::string>();
        std::optional<Entry> entry;
        // A malformed name skips the search and gets the same answer as an unknown one.
        if (IsValidSkinName(skinName)) {
            const Json shop = tree.Get(TreePath({"shop"})).value;
            if (shop.is_object())
                for (const auto& [key, record] : shop.items())
                    if (auto read = ReadEntry(record); read && read->skinName == skinName) {
                        // The first readable match wins; unreadable entries are passed over
                        // without failing the purchase.
                        entry = read;
                        break;
                    }
        }
        if (!entry) throw ApiError(409, ErrorCode::OperationFailed, "no such skin");
        const TreePath profile({"users", caller.uid});
        if (!tree.Get(profile).exists)
            throw ApiError(409, ErrorCode::OperationFailed, "there is no profile");
        const TreePath balancePath = profile.Child("donateBalance");
        const Json stored = tree.Get(balancePath).value;
        // A null balance counts as 0, which still buys an entry priced 0.
        auto balance = stored.is_null() ? std::optional<std::int32_t>(0) : Integer(stored);
        if (!balance)
            throw ApiError(409, ErrorCode::OperationFailed, "the balance is not a number");
        // This test comes first, so a caller with 30 who already owns a skin priced 50 gets
        // "insufficientBalance", not "alreadyOwned".
        if (*balance < entry->price) return Json{{"status", "insufficientBalance"}};
        const TreePath owned = profile.Child("skins").Child(skinName);
        if (tree.Get(owned).exists) return Json{{"status", "alreadyOwned"}};
        // The price is at least 0 and at most the balance here, so the result cannot go negative:
        // 120 less 50 leaves 70.
        tree.Set(balancePath, *balance - entry->price);
        tree.Set(owned, Json{{"modelId", entry->modelId}, {"skinName", skinName}});
        return Json{{"status", "purchased"}};
    });
}

}  // namespace backend
