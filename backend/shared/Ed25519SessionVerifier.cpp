#include "backend/shared/Ed25519SessionVerifier.hpp"

#include "backend/shared/Ed25519KeyFile.hpp"

namespace backend {

Ed25519SessionVerifier::Ed25519SessionVerifier(const Ed25519PublicKey& publicKey,
                                               std::string audience, std::string issuer)
    : publicKey(publicKey), audience(std::move(audience)), issuer(std::move(issuer)) {}

std::unique_ptr<Ed25519SessionVerifier> Ed25519SessionVerifier::FromKeyFile(
    const std::filesystem::path& file, std::string audience, std::string issuer) {
    auto key = Ed25519KeyFile::ReadPublic(file);
    if (!key) return nullptr;
    return std::make_unique<Ed25519SessionVerifier>(*key, std::move(audience), std::move(issuer));
}

std::optional<VerifiedSession> Ed25519SessionVerifier::Verify(
    std::string_view token, std::chrono::system_clock::time_point now) const {
    auto claims = SignedToken::Open(token, publicKey);
    if (!claims) return std::nullopt;
    const auto& c = *claims;
    if (!c.contains("iss") || c["iss"] != issuer || !SignedToken::HasAudience(c, audience))
        return std::nullopt;
    if (!c.contains("exp") || !c["exp"].is_number_integer()) return std::nullopt;
    if (!c.contains("sub") || !c["sub"].is_string() ||
        c["sub"].get_ref<const std::string&>().empty())
        return std::nullopt;
    auto expiresAt =
        std::chrono::system_clock::time_point(std::chrono::seconds(c["exp"].get<std::int64_t>()));
    if (now >= expiresAt) return std::nullopt;
    VerifiedSession session;
    session.accountId = c["sub"].get<std::string>();
    if (c.contains("name") && c["name"].is_string())
        session.nickname = c["name"].get<std::string>();
    session.expiresAt = expiresAt;
    return session;
}

}  // namespace backend
