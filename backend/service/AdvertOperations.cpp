/*
 * Registers the operation that pays donation coins for a signed advert confirmation. The handler
 * checks the configuration, the signature, the claims and the age in turn, and only then touches
 * the tree. The used mark and the new balance go through the same transaction, so one is not
 * written without the other.
 */
#include "backend/service/AdvertOperations.hpp"

#include <sodium.h>

#include "backend/service/ApiError.hpp"
#include "backend/service/DonationOperations.hpp"
#include "backend/shared/Base64Url.hpp"

namespace backend {

namespace {
ApiError Refused(const std::string& why) {
    return ApiError(409, ErrorCode::OperationFailed, why);
}

// Guards the later reads: a claim that is missing, not a string or empty counts as absent.
bool IsText(const Json& claims, const char* key) {
    return claims.contains(key) && claims[key].is_string() &&
           !claims[key].get_ref<const std::string&>().empty();
}

// A key that names one impression, whatever bytes its identifier has.
std::string ImpressionKey(const std::string& impression) {
    // Hashing gives a key of fixed length in the Base64Url alphabet, so an identifier with slashes
    // or other odd bytes still makes one path segment.
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(impression.data()),
                       impression.size(), nullptr, 0);
    return Base64Url::Encode({reinterpret_cast<const char*>(hash), sizeof hash});
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void AdvertOperations::Register(OperationRegistry& registry, Settings settings) {
    registry.Add("grant.advertReward",
                 [settings](const RequestAuth& caller, const Json& args, TreeTransaction& tree) {
                     if (!args.is_object() || !args.contains("confirmation") ||
                         !args["confirmation"].is_string())
                         throw ApiError(400, ErrorCode::InvalidRequest,
                                        "an advert reward needs a \"confirmation\" text");
                     if (!settings.networkKey || settings.rewardedUnit.empty())
                         throw Refused("advert rewards are not accepted here");
                     auto claims = SignedToken::Open(args["confirmation"].get<std::string>(),
                                                     *settings.networkKey);
                     // A missing "iat" reads as null here, which fails the integer test and is
                     // refused like the other malformed claims.
                     if (!claims || !IsText(*claims, "account") || !IsText(*claims, "unit") ||
                         !IsText(*claims, "impression") || !(*claims)["iat"].is_number_integer())
                         throw Refused("the confirmation is not valid");
                     const Json& c = *claims;
                     if (c["unit"] != settings.rewardedUnit) throw Refused("not a rewarded advert");
                     if (c["account"] != caller.uid)
                         throw Refused("the confirmation is for another account");
                     // Compared without a subtraction, which any 64-bit claim could overflow.
                     const std::int64_t issued = c["iat"].get<std::int64_t>(), now = NowSeconds();
                     // With now at 10000, issue times from 9400 to 10060 pass: ten minutes of age,
                     // and one minute ahead for clocks that disagree.
                     if (issued < now - kMaxAge.count() || issued > now + kClockSkew.count())
                         throw Refused("the confirmation is out of date");
                     const std::string impression = c["impression"].get<std::string>();
                     if (impression.size() > kMaxImpressionBytes)
                         throw Refused("the confirmation is not valid");
                     const TreePath used({"advert_rewards", ImpressionKey(impression)});
                     // This test must come before the balance changes, and the mark must outlast
                     // kMaxAge, or a confirmation that is still recent could pay twice.
                     if (tree.Get(used).exists) throw Refused("the confirmation has been used");
                     const std::int64_t next =
                         DonationOperations::AddToDonateBalance(tree, caller.uid, kRewardCoins);
                     // Only the existence of this entry is tested; the uid records who received
                     // the coins.
                     tree.Set(used, Json{{"uid", caller.uid}});
                     return Json{{"granted", kRewardCoins}, {"donateBalance", next}};
                 });
}

}  // namespace backend
