/*
 * Keeps an Ed25519 key pair in the data folder and signs session claims with it. The constructor
 * loads the stored secret key or makes a new pair, and throws if that fails, so Issue can rely on
 * a key being there. Issue changes no member.
 */
#include "backend/service/SessionIssuer.hpp"

#include <sodium.h>

#include <stdexcept>

#include "backend/shared/Ed25519KeyFile.hpp"

namespace backend {

SessionIssuer::SessionIssuer(const std::filesystem::path& dataFolder, std::string issuer,
                             std::string audience, std::chrono::seconds lifetime)
    : issuer(std::move(issuer)), audience(std::move(audience)), lifetime(lifetime) {
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    auto secretFile = dataFolder / kSecretKeyFile;
    auto publicFile = dataFolder / kPublicKeyFile;
    if (std::filesystem::exists(secretFile)) {
        auto secret = Ed25519KeyFile::ReadSecret(secretFile);
        // A damaged key file stops the start; replacing it would invalidate the tokens signed with
        // the old key.
        if (!secret) throw std::runtime_error("malformed session key " + secretFile.string());
        secretKey = *secret;
        crypto_sign_ed25519_sk_to_pk(publicKey.data(), secretKey.data());
    } else {
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        if (!Ed25519KeyFile::WriteSecret(secretFile, secretKey))
            throw std::runtime_error("cannot write " + secretFile.string());
    }
    // The public half is always rewritten from the secret one, so the two never disagree.
    if (!Ed25519KeyFile::WritePublic(publicFile, publicKey))
        throw std::runtime_error("cannot write " + publicFile.string());
}

SessionIssuer::Issued SessionIssuer::Issue(const std::string& accountId,
                                           const std::string& displayName) const {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    Issued issued;
    // With a lifetime of 900, a token issued at second 1000 expires at 1900.
    issued.expiresAt = now + lifetime.count();
    nlohmann::json claims = {{"iss", issuer},       {"aud", audience}, {"sub", accountId},
                             {"name", displayName}, {"iat", now},      {"exp", issued.expiresAt}};
    issued.token = SignedToken::Sign(claims, secretKey);
    return issued;
}

}  // namespace backend
