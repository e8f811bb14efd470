#pragma once

#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

using Ed25519PublicKey = std::array<unsigned char, 32>;
using Ed25519SecretKey = std::array<unsigned char, 64>;

// A compact signed token: base64url(header) "." base64url(claims) "." base64url(signature), the
// header being {"alg":"EdDSA","typ":"JWT"} and the signature Ed25519 over the first two parts
// (the JSON Web Token form with EdDSA). Both session tokens and identity-provider tokens use it.
class SignedToken {
public:
    static constexpr std::size_t kMaxLength = 8192;

    // A non-empty `keyId` goes into the header as "kid", naming the key among the signer's.
    static std::string Sign(const nlohmann::json& claims, const Ed25519SecretKey& secretKey,
                            std::string_view keyId = {});
    // The header's "kid" before any check, to pick the key that Open needs; empty when absent.
    static std::optional<std::string> KeyId(std::string_view token);
    // The claims object when the signature holds for `publicKey`; claims are not checked here.
    static std::optional<nlohmann::json> Open(std::string_view token,
                                              const Ed25519PublicKey& publicKey);
    // Open, then the claims every verifier needs: "iss" is `issuer`, "aud" is `audience` (or an
    // array holding it), "exp" is a whole number of seconds after `now`, "sub" is a non-empty
    // text.
    static std::optional<nlohmann::json> OpenChecked(std::string_view token,
                                                     const Ed25519PublicKey& publicKey,
                                                     const std::string& issuer,
                                                     std::string_view audience,
                                                     std::chrono::system_clock::time_point now);
};

}  // namespace backend
