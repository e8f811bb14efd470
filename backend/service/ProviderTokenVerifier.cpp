/*
 * Turns a provider's token into an Identity, or nullopt when a check fails. Verify finds the key
 * by the id the token names, has SignedToken open it against that key, the issuer and the
 * audience, and only then reads the claims. Missing or mistyped optional claims leave their field
 * empty.
 */
#include "backend/service/ProviderTokenVerifier.hpp"

#include <algorithm>

namespace backend {

std::optional<ProviderTokenVerifier::Identity> ProviderTokenVerifier::Verify(
    std::string_view token, std::string_view nonce,
    std::chrono::system_clock::time_point now) const {
    auto keyId = SignedToken::KeyId(token);
    const Ed25519PublicKey* key = keyId ? keys.Find(*keyId) : nullptr;
    // An empty nonce is refused first, since it would match a token whose nonce claim is empty.
    if (!key || nonce.empty()) return std::nullopt;
    auto claims = SignedToken::OpenChecked(token, *key, issuer, audience, now);
    if (!claims) return std::nullopt;
    const auto& c = *claims;
    // The nonce ties the token to the sign-in this phone started; one made for another is
    // refused.
    if (!c.contains("nonce") || !c["nonce"].is_string() ||
        c["nonce"].get_ref<const std::string&>() != nonce)
        return std::nullopt;
    if (!c.contains("iat") || !c["iat"].is_number_integer()) return std::nullopt;
    // Compared in whole seconds: any 64-bit claim fits, whatever the clock's resolution.
    const auto latest =
        std::chrono::duration_cast<std::chrono::seconds>((now + kClockSkew).time_since_epoch());
    // With 60 seconds of skew, at time 1000 an "iat" of 1060 passes and 1061 is refused.
    if (c["iat"].get<std::int64_t>() > latest.count()) return std::nullopt;
    Identity identity;
    // The issuer prefix keeps equal "sub" values from different issuers apart.
    identity.subject = issuer + "|" + c["sub"].get<std::string>();
    if (c.contains("email") && c["email"].is_string() &&
        c.value("email_verified", nlohmann::json()) == true) {
        identity.email = c["email"].get<std::string>();
        std::transform(identity.email.begin(), identity.email.end(), identity.email.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    }
    if (c.contains("name") && c["name"].is_string()) identity.name = c["name"].get<std::string>();
    identity.expiresAt = c["exp"].get<std::int64_t>();
    return identity;
}

}  // namespace backend
