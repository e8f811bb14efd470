/*
 * Signs and opens compact Ed25519 tokens. Sign joins the encoded header and claims with a dot and
 * signs that text. On the way back, KeyId can name the key to use, Open checks form and signature,
 * and OpenChecked adds the claim checks on top of Open. Malformed JSON is parsed without
 * exceptions and refused as a non-object.
 */
#include "backend/shared/SignedToken.hpp"

#include <sodium.h>

#include "backend/shared/Base64Url.hpp"

namespace backend {

namespace {
// True when the "aud" claim is `audience` or an array holding it.
bool HasAudience(const nlohmann::json& claims, std::string_view audience) {
    auto found = claims.find("aud");
    if (found == claims.end()) return false;
    if (found->is_string()) return found->get_ref<const std::string&>() == audience;
    if (!found->is_array()) return false;
    // Entries that are not text are passed over, so they do not spoil a match elsewhere in the
    // array.
    for (const auto& entry : *found)
        if (entry.is_string() && entry.get_ref<const std::string&>() == audience) return true;
    return false;
}

// Encoded once and kept, since the header is the same for every token signed without a key id.
const std::string& HeaderPart() {
    static const std::string part = Base64Url::Encode(R"({"alg":"EdDSA","typ":"JWT"})");
    return part;
}
}  // namespace

// The result is empty when libsodium cannot be initialised, so callers must check for that.
std::string SignedToken::Sign(const nlohmann::json& claims, const Ed25519SecretKey& secretKey,
                              std::string_view keyId) {
    if (sodium_init() < 0) return {};
    const std::string header =
        keyId.empty()
            ? HeaderPart()
            : Base64Url::Encode(
                  nlohmann::json{{"alg", "EdDSA"}, {"kid", keyId}, {"typ", "JWT"}}.dump());
    // The signature covers the encoded text, not the JSON, so a verifier needs no agreement on key
    // order or spacing.
    std::string signedPart = header + "." + Base64Url::Encode(claims.dump());
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(signedPart.data()),
                         signedPart.size(), secretKey.data());
    return signedPart + "." +
           Base64Url::Encode({reinterpret_cast<const char*>(signature.data()), signature.size()});
}

// An absent "kid" gives an empty text, while an unreadable header or a "kid" that is not text
// gives none. Nothing here is proven until Open succeeds with the chosen key.
std::optional<std::string> SignedToken::KeyId(std::string_view token) {
    if (token.size() > kMaxLength) return std::nullopt;
    auto header = Base64Url::Decode(token.substr(0, token.find('.')));
    if (!header) return std::nullopt;
    auto json = nlohmann::json::parse(*header, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto found = json.find("kid");
    if (found == json.end()) return std::string();
    if (!found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<nlohmann::json> SignedToken::Open(std::string_view token,
                                                const Ed25519PublicKey& publicKey) {
    if (token.size() > kMaxLength || sodium_init() < 0) return std::nullopt;
    auto firstDot = token.find('.');
    if (firstDot == std::string_view::npos) return std::nullopt;
    auto secondDot = token.find('.', firstDot + 1);
    // Exactly two dots are allowed, so a token with a fourth part is refused.
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != token.npos)
        return std::nullopt;
    auto signature = Base64Url::Decode(token.substr(secondDot + 1));
    // The length must be checked before verifying, because libsodium reads a fixed 64 bytes from
    // the pointer.
    if (!signature || signature->size() != crypto_sign_BYTES) return std::nullopt;
    std::string_view signedPart = token.substr(0, secondDot);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                    reinterpret_cast<const unsigned char*>(signedPart.data()),
                                    signedPart.size(), publicKey.data()) != 0)
        return std::nullopt;
    // Header and claims are decoded only once the signature holds, so unsigned content never
    // reaches the JSON parser here.
    auto header = Base64Url::Decode(token.substr(0, firstDot));
    // In "aa.bbb.cc" the dots are at 2 and 6, so the claims start at 3 and are 6 - 2 - 1 = 3
    // characters long.
    auto claims = Base64Url::Decode(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!header || !claims) return std::nullopt;
    auto headerJson = nlohmann::json::parse(*header, nullptr, false);
    if (!headerJson.is_object() || headerJson.value("alg", "") != "EdDSA") return std::nullopt;
    auto claimsJson = nlohmann::json::parse(*claims, nullptr, false);
    if (!claimsJson.is_object()) return std::nullopt;
    return claimsJson;
}

std::optional<nlohmann::json> SignedToken::OpenChecked(std::string_view token,
                                                       const Ed25519PublicKey& publicKey,
                                                       const std::string& issuer,
                                                       std::string_view audience,
                                                       std::chrono::system_clock::time_point now) {
    auto claims = Open(token, publicKey);
    if (!claims) return std::nullopt;
    const auto& c = *claims;
    // The null default makes a missing issuer compare unequal instead of throwing.
    if (c.value("iss", nlohmann::json()) != issuer || !HasAudience(c, audience))
        return std::nullopt;
    // A fractional "exp" is refused. The clock is cut to whole seconds and equality counts as
    // expired: an "exp" of 1000 still passes at 999.9 but fails at 1000.0.
    if (!c.contains("exp") || !c["exp"].is_number_integer()) return std::nullopt;
    // Compared in whole seconds, so that no claim overflows the clock's finer unit.
    if (c["exp"].get<std::int64_t>() <=
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count())
        return std::nullopt;
    // Verify in Ed25519SessionVerifier reads "sub" as text without testing it again, so this check
    // must stay.
    if (!c.contains("sub") || !c["sub"].is_string() ||
        c["sub"].get_ref<const std::string&>().empty())
        return std::nullopt;
    return claims;
}

}  // namespace backend
