#pragma once

#include <array>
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

    static std::string Sign(const nlohmann::json& claims, const Ed25519SecretKey& secretKey);
    // The claims object when the signature holds for `publicKey`; claims are not checked here.
    static std::optional<nlohmann::json> Open(std::string_view token,
                                              const Ed25519PublicKey& publicKey);
    // True when the "aud" claim is `audience` or an array holding it.
    static bool HasAudience(const nlohmann::json& claims, std::string_view audience);
};

}  // namespace backend
