#include "backend/service/ProviderTokenVerifier.hpp"

#include <algorithm>

namespace backend {

std::optional<ProviderTokenVerifier::Identity> ProviderTokenVerifier::Verify(
    std::string_view token, std::chrono::system_clock::time_point now) const {
    auto claims = SignedToken::OpenChecked(token, key, issuer, audience, now);
    if (!claims) return std::nullopt;
    const auto& c = *claims;
    Identity identity;
    identity.subject = issuer + "|" + c["sub"].get<std::string>();
    if (c.contains("email") && c["email"].is_string() &&
        c.value("email_verified", nlohmann::json()) == true) {
        identity.email = c["email"].get<std::string>();
        std::transform(identity.email.begin(), identity.email.end(), identity.email.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    }
    if (c.contains("name") && c["name"].is_string()) identity.name = c["name"].get<std::string>();
    return identity;
}

}  // namespace backend
