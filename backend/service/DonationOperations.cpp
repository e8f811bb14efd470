/*
 * Turns a signed store receipt into coins on the caller's balance, once per store transaction. The
 * registered operation checks the arguments, the receipt's signature and its product before it
 * touches the tree. It then looks for a mark left by an earlier use, adds the coins and writes the
 * mark, all in the transaction it was handed. Refusals after the argument check are thrown as 409
 * errors with a reason.
 */
#include "backend/service/DonationOperations.hpp"

#include <sodium.h>

#include <array>
#include <limits>

#include "backend/service/ApiError.hpp"
#include "backend/shared/Base64Url.hpp"
#include "backend/shared/DonationProducts.hpp"

namespace backend {

namespace {
constexpr std::size_t kMaxTransactionIdBytes = 256;

ApiError Refused(const std::string& why) {
    return ApiError(409, ErrorCode::OperationFailed, why);
}

// Balances are read in their text form, as every reader does: 1000 and "1000" alike.
std::optional<std::int64_t> Balance(const Json& value) {
    // An account that has never had a balance starts from 0, whereas a fraction or other
    // unreadable value gives nullopt, so that it is refused rather than overwritten.
    if (value.is_null()) return 0;
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    try {
        std::size_t used = 0;
        long long number = std::stoll(text, &used);
        // stoll stops quietly at the first character that does not fit, so "12a" uses 2 of 3
        // characters and is rejected here. Text with no number, or one out of range, throws a
        // logic_error and ends as nullopt too.
        if (used == text.size()) return number;
    } catch (const std::logic_error&) {
    }
    return std::nullopt;
}

// A key that names one transaction, whatever bytes its identifier has.
std::string ReceiptKey(const std::string& transactionId) {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash,
                       reinterpret_cast<const unsigned char*>(transactionId.data()),
                       transactionId.size(), nullptr, 0);
    return Base64Url::Encode({reinterpret_cast<const char*>(hash), sizeof hash});
}
}  // namespace

// 0 means an unknown product, so a listed product must be worth at least one coin to be granted.
int DonationOperations::CoinsFor(const std::string& productId) {
    for (const auto& product : kDonationProducts)
        if (productId == product.id) return product.coins;
    return 0;
}

std::int64_t DonationOperations::AddToDonateBalance(TreeTransaction& tree, const std::string& uid,
                                                    int coins) {
    const TreePath balancePath({"users", uid, "donateBalance"});
    // Checked first, because writing the balance would otherwise create a partial profile for an
    // unknown account.
    if (!tree.Get(TreePath({"users", uid})).exists) throw Refused("there is no profile");
    auto balance = Balance(tree.Get(balancePath).value);
    if (!balance) throw Refused("the balance is not a number");
    // The sum is made in 64 bits but must fit in 32: 2147483600 plus 100 is refused, as the limit
    // is 2147483647. The result is stored as a number even if the old balance was text.
    const std::int64_t next = *balance + coins;
    if (next > std::numeric_limits<std::int32_t>::max())
        throw Refused("the balance would overflow");
    tree.Set(balancePath, next);
    return next;
}

void DonationOperations::Register(OperationRegistry& registry,
                                  std::optional<Ed25519PublicKey> storeKey) {
    registry.Add("grant.donation", [storeKey](const RequestAuth& caller, const Json& args,
                                              TreeTransaction& tree) {
        if (!args.is_object() || !args.contains("productId") || !args["productId"].is_string() ||
            !args.contains("receipt") || !args["receipt"].is_string())
            throw ApiError(400, ErrorCode::InvalidRequest,
                           "a donation grant needs \"productId\" and \"receipt\" texts");
        if (!storeKey) throw Refused("store receipts are not accepted here");
        const std::string productId = args["productId"].get<std::string>();
        auto claims = SignedToken::Open(args["receipt"].get<std::string>(), *storeKey);
        // The product is compared with the signed claim, so a receipt for a cheap product cannot
        // claim a dearer one. A missing claim reads as null and fails both tests.
        if (!claims || !claims->is_object() || claims->value("productId", Json()) != productId ||
            !(*claims)["transactionId"].is_string())
            throw Refused("the receipt is not valid for this product");
        const std::string transactionId = (*claims)["transactionId"].get<std::string>();
        if (transactionId.empty() || transactionId.size() > kMaxTransactionIdBytes)
            throw Refused("the receipt is not valid for this product");
        const int coins = CoinsFor(productId);
        if (coins == 0) throw Refused("unknown product");
        const TreePath used({"receipts", ReceiptKey(transactionId)});
        // The mark is keyed by the transaction and not by the account, so a receipt used by one
        // account is refused for every other. Check, credit and mark must stay in one transaction,
        // or the same receipt sent twice at once could be paid twice.
        if (tree.Get(used).exists) throw Refused("the receipt has been used");
        const std::int64_t next = AddToDonateBalance(tree, caller.uid, coins);
        tree.Set(used, Json{{"uid", caller.uid}, {"productId", productId}});
        return Json{{"granted", coins}, {"donateBalance", next}};
    });
}

}  // namespace backend
