/*
 * Turns a session token into a VerifiedSession. SignedToken::OpenChecked does the signature and
 * claim checks with the key, audience and issuer held here, and Verify then copies the account,
 * nickname and expiry out of the claims.
 */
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
    auto claims = SignedToken::OpenChecked(token, publicKey, issuer, audience, now);
    if (!claims) return std::nullopt;
    // Read through a const reference: the const operator[] needs the key to exist, which
    // OpenChecked has ensured for "sub" and "exp", along with their types.
    const auto& c = *claims;
    VerifiedSession session;
    session.accountId = c["sub"].get<std::string>();
    // The name is optional; when it is missing or not text, the nickname stays empty and the
    // session still holds.
    if (c.contains("name") && c["name"].is_string())
        session.nickname = c["name"].get<std::string>();
    session.expiresAt =
        std::chrono::system_clock::time_point(std::chrono::seconds(c["exp"].get<std::int64_t>()));
    return session;
}

}  // namespace backend
