/*
 * Tests session tokens without a running backend. The first test signs claims with a key pair of
 * its own and checks that the verifier accepts the good token and refuses each variation. The
 * second lets SessionIssuer make its key files in a folder and reads the public one back, as a
 * game server would.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include "backend/service/SessionIssuer.hpp"
#include "backend/shared/Base64Url.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "backend/shared/Ed25519SessionVerifier.hpp"
#include "tests/backend/BackendProcess.hpp"

using namespace std::chrono_literals;
using backend::Ed25519SessionVerifier;
using backend::SignedToken;

namespace {

struct KeyPair {
    backend::Ed25519PublicKey publicKey{};
    backend::Ed25519SecretKey secretKey{};
    // sodium_init gives 0 the first time, 1 when it has already run and -1 on failure, so the
    // second pair of a test passes too.
    KeyPair() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
};

// Drops the fraction of a second, as iat and exp are whole seconds.
std::int64_t Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

TEST(TokenTest, VerifiesGoodTokensAndRefusesTheRest) {
    KeyPair key, otherKey;
    auto now = std::chrono::system_clock::now();
    nlohmann::json claims = {
        {"iss", "farhollow-backend"}, {"aud", "farhollow"},        {"sub", "acc1"}, {"name", "Ann"},
        {"iat", Seconds(now)},        {"exp", Seconds(now + 600s)}};
    Ed25519SessionVerifier verifier(key.publicKey, "farhollow");
    std::string good = SignedToken::Sign(claims, key.secretKey);

    auto session = verifier.Verify(good, now);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accountId, "acc1");
    EXPECT_EQ(session->nickname, "Ann");

    // Signs a copy of the claims with one field replaced, or removed when the value is null. The
    // signature is valid, so a refusal must come from the field itself.
    auto with = [&](const char* field, nlohmann::json value) {
        auto changed = claims;
        if (value.is_null())
            changed.erase(field);
        else
            changed[field] = value;
        return SignedToken::Sign(changed, key.secretKey);
    };
    // Puts claims for another account between the original header and signature.
    std::string tamperedClaims = good;
    {
        auto first = good.find('.'), second = good.rfind('.');
        auto forged = claims;
        forged["sub"] = "acc2";
        tamperedClaims = good.substr(0, first + 1) + backend::Base64Url::Encode(forged.dump()) +
                         good.substr(second);
    }
    std::string tamperedSignature = good;
    // Flips a bit in the signature, away from its last character: in Base64 the final character
    // can hold spare bits that do not change the decoded bytes.
    tamperedSignature[tamperedSignature.size() - 5] ^= 1;
    struct Case {
        const char* name;
        std::string token;
        std::chrono::system_clock::time_point at;
    };
    // The row "expiring this second" fixes the boundary: exp is now + 600s without its fraction,
    // so at that moment the token is already refused.
    const std::vector<Case> refused = {
        {"claims changed", tamperedClaims, now},
        {"signature changed", tamperedSignature, now},
        {"expired", good, now + 601s},
        {"expiring this second", good, now + 600s},
        {"wrong key", SignedToken::Sign(claims, otherKey.secretKey), now},
        {"wrong audience", with("aud", "other"), now},
        {"wrong issuer", with("iss", "someone"), now},
        {"no expiry", with("exp", nullptr), now},
        {"no account", with("sub", ""), now},
        {"not a token", "abc", now},
        {"too many parts", good + ".x", now},
        {"empty", "", now},
        {"too long", std::string(9000, 'a'), now},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(verifier.Verify(c.token, c.at));
    }
    // The audience may also be a list, as long as the expected name is in it.
    EXPECT_TRUE(verifier.Verify(with("aud", nlohmann::json::array({"x", "farhollow"})), now));
}

TEST(TokenTest, TheIssuerMakesItsKeysOnceAndGameServersReadThePublicOne) {
    TempFolder folder;
    std::string token;
    {
        // This issuer is destroyed before the second one starts, so the key can pass between them
        // only through the folder.
        backend::SessionIssuer issuer(folder.Path(), "farhollow-backend", "farhollow", 900s);
        token = issuer.Issue("acc9", "Nick").token;
    }
    struct stat info {};
    ASSERT_EQ(stat((folder.Path() / backend::SessionIssuer::kSecretKeyFile).c_str(), &info), 0);
    // The mask drops the file type bits; what is left must let only the owner read and write the
    // secret key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second start keeps the same key: earlier tokens stay valid.
    backend::SessionIssuer again(folder.Path(), "farhollow-backend", "farhollow", 900s);
    // The verifier gets nothing but the public key file, yet must accept tokens from both issuers.
    auto verifier = Ed25519SessionVerifier::FromKeyFile(
        folder.Path() / backend::SessionIssuer::kPublicKeyFile, "farhollow");
    ASSERT_TRUE(verifier);
    auto session = verifier->Verify(token, std::chrono::system_clock::now());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accountId, "acc9");
    EXPECT_EQ(session->nickname, "Nick");
    EXPECT_TRUE(
        verifier->Verify(again.Issue("acc9", "Nick").token, std::chrono::system_clock::now()));
    EXPECT_FALSE(Ed25519SessionVerifier::FromKeyFile(folder.Path() / "missing.pub", "farhollow"));
}

}  // namespace
