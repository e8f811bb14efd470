/*
 * Starts the real backend for each test and checks over HTTP how accounts, refresh tokens, sign-in
 * limits, provider tokens and display names behave. A test has to call StartBackend before it uses
 * `http`, since the process and the HTTP client are created there; this lets it pass options of
 * its own or write a key file into the temporary folder first. Answers are checked by HTTP status
 * and by the service's own code in the body. Two tests also look past the HTTP answers: one reads
 * the database file once the process has stopped, the other checks session tokens against the
 * public key file in the data folder.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include "backend/service/SessionIssuer.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "backend/shared/Ed25519SessionVerifier.hpp"
#include "backend/shared/ProviderKeySet.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/backend/TestRules.hpp"

namespace {

// Whole seconds since the epoch, the unit in which the tokens below carry `iat` and `exp`.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class AuthTest : public ::testing::Test {
protected:
    // The extra options go after the test defaults, so an option may appear twice on the command
    // line. The rate limit test depends on the later one winning: its `--sign-in-per-address 8`
    // follows the default of 100000.
    void StartBackend(std::vector<std::string> extra = {}) {
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(), extra.begin(), extra.end());
        backend = std::make_unique<BackendProcess>(folder.Path() / "data", TestRules(), options);
        // The port is known only once the BackendProcess constructor has returned, which it does
        // after the service reports that it listens.
        http = std::make_unique<TestHttp>(backend->Port());
    }
    nlohmann::json SignIn(const std::string& email, const std::string& password) {
        return http->Json("POST", "/v1/auth/signin", {{"email", email}, {"password", password}})
            .body;
    }
    // `code` is optional; when given, it is overwritten by every call, so one variable can serve
    // several checks in a row.
    int SignInStatus(const std::string& email, const std::string& password, int* code = nullptr) {
        auto answer =
            http->Json("POST", "/v1/auth/signin", {{"email", email}, {"password", password}});
        if (code) *code = answer.Code();
        return answer.status;
    }

    // Members are destroyed in reverse order, so the client goes first, then the process is
    // stopped, and only then is the folder with its database removed.
    TempFolder folder;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestHttp> http;
};

TEST_F(AuthTest, AccountsSignInRefreshAndSignOut) {
    StartBackend();
    struct Refusal {
        const char* email;
        const char* password;
        int status;
        int code;
    };
    // The first five rows fail on the address (empty, no @, no dot in the domain, a space, nothing
    // before the @) with code 10. The last has a good address and a password of five characters,
    // which gives code 11; the six characters of "sixsix" below are accepted, so the limit lies
    // between them.
    const std::vector<Refusal> refusals = {
        {"", "secret1", 400, 10},       {"no-at-sign", "secret1", 400, 10},
        {"a@b", "secret1", 400, 10},    {"a b@c.com", "secret1", 400, 10},
        {"@c.com", "secret1", 400, 10}, {"ann@example.com", "five5", 400, 11},
    };
    for (const auto& r : refusals) {
        // The checks in the loop don't stop it, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(r.email) + " / " + r.password);
        auto answer =
            http->Json("POST", "/v1/auth/signup", {{"email", r.email}, {"password", r.password}});
        EXPECT_EQ(answer.status, r.status);
        EXPECT_EQ(answer.Code(), r.code);
    }
    auto created = http->SignUp("Ann@Example.com", "sixsix");
    ASSERT_TRUE(created.contains("uid")) << created.dump();
    EXPECT_EQ(created["email"], "ann@example.com");
    auto again = http->Json("POST", "/v1/auth/signup",
                            {{"email", "ann@example.com"}, {"password", "another1"}});
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.Code(), 12);

    int code = 0;
    EXPECT_EQ(SignInStatus("ann@example.com", "wrong!", &code), 401);
    EXPECT_EQ(code, 13);
    // An unknown address gets the same status and code as a wrong password, so the answer doesn't
    // reveal whether an account exists.
    EXPECT_EQ(SignInStatus("nobody@example.com", "sixsix", &code), 401);
    EXPECT_EQ(code, 13);
    // Sign-in has to fold case as sign-up does, or an owner who types the address differently
    // would not be found.
    auto signedIn = SignIn("ANN@example.com", "sixsix");
    EXPECT_EQ(signedIn["uid"], created["uid"]);

    auto user = http->Send("GET", "/v1/auth/user", "", TestHttp::Bearer(signedIn));
    EXPECT_EQ(user.status, 200);
    EXPECT_EQ(user.body["uid"], created["uid"]);
    EXPECT_EQ(http->Send("GET", "/v1/auth/user").status, 401);

    auto refreshed =
        http->Json("POST", "/v1/auth/refresh", {{"refreshToken", signedIn["refreshToken"]}});
    EXPECT_EQ(refreshed.status, 200);
    EXPECT_EQ(refreshed.body["uid"], created["uid"]);
    EXPECT_EQ(http->Send("GET", "/v1/auth/user", "", TestHttp::Bearer(refreshed.body)).status, 200);

    // This token was already exchanged by the refresh above, yet sign-out accepts it and ends the
    // sign-in it belongs to. A further refresh with it then fails with code 16.
    EXPECT_EQ(
        http->Json("POST", "/v1/auth/signout", {{"refreshToken", signedIn["refreshToken"]}}).status,
        200);
    auto afterSignOut =
        http->Json("POST", "/v1/auth/refresh", {{"refreshToken", signedIn["refreshToken"]}});
    EXPECT_EQ(afterSignOut.status, 401);
    EXPECT_EQ(afterSignOut.Code(), 16);
    // The other session of the account is untouched.
    EXPECT_EQ(
        http->Json("POST", "/v1/auth/refresh", {{"refreshToken", created["refreshToken"]}}).status,
        200);
}

// Covers the rule for used tokens: the one used last may be presented once more, while an older or
// twice repeated one is refused and ends the sign-in.
TEST_F(AuthTest, RefreshTokensRotateAndAReusedOneRevokesItsSignIn) {
    StartBackend();
    http->SignUp("ann@example.com", "sixsix");
    auto refresh = [&](const nlohmann::json& token) {
        return http->Json("POST", "/v1/auth/refresh", {{"refreshToken", token}});
    };
    const auto first = SignIn("ann@example.com", "sixsix")["refreshToken"];
    auto second = refresh(first);
    ASSERT_EQ(second.status, 200);
    EXPECT_NE(second.body["refreshToken"], first);
    auto third = refresh(second.body["refreshToken"]);
    ASSERT_EQ(third.status, 200);
    // A token two steps back is in someone else's hands: the whole sign-in ends.
    EXPECT_EQ(refresh(first).status, 401);
    // The third token has not been used yet, so its refusal can only come from the whole sign-in
    // having been revoked by the reuse of `first`.
    EXPECT_EQ(refresh(third.body["refreshToken"]).status, 401);

    // The answer to a refresh may be lost: the token used last is taken once more, shortly.
    const auto other = SignIn("ann@example.com", "sixsix")["refreshToken"];
    const auto lost = refresh(other).body["refreshToken"];
    // Both `lost` and `again` now descend from `other`. Refreshing with `again` confirms that
    // branch, so `lost` counts as stale from then on, and presenting it takes `next` down as well.
    auto again = refresh(other);
    ASSERT_EQ(again.status, 200);
    auto next = refresh(again.body["refreshToken"]);
    ASSERT_EQ(next.status, 200);
    EXPECT_EQ(refresh(lost).status, 401);  // the lost answer's token is spent: it revokes
    EXPECT_EQ(refresh(next.body["refreshToken"]).status, 401);

    const auto once = SignIn("ann@example.com", "sixsix")["refreshToken"];
    ASSERT_EQ(refresh(once).status, 200);
    ASSERT_EQ(refresh(once).status, 200);
    EXPECT_EQ(refresh(once).status, 401);  // only once
}

TEST_F(AuthTest, PasswordsAreStoredAsArgon2idHashes) {
    StartBackend();
    http->SignUp("ann@example.com", "my-password");
    // Stop waits for the process to exit, so the database is opened only when the service no
    // longer works on it.
    backend->Stop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() / "data" / "backend.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT password_hash FROM accounts", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
    // string first.
    std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find("my-password"), std::string::npos);
}

TEST_F(AuthTest, SignInIsRateLimitedPerAccountAndPerAddress) {
    // Low limits replace the generous test defaults: three failures for an account, eight attempts
    // for an address.
    StartBackend({"--sign-in-failures-per-account", "3", "--sign-in-per-address", "8"});
    http->SignUp("ann@example.com", "sixsix");
    int code = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInStatus("ann@example.com", "wrong!", &code), 401);
    // Even the right password waits now, from that address; the owner elsewhere signs in.
    EXPECT_EQ(SignInStatus("ann@example.com", "sixsix", &code), 429);
    EXPECT_EQ(code, 14);
    EXPECT_EQ(
        TestHttp(backend->Port(), "127.0.0.7")
            .Json("POST", "/v1/auth/signin", {{"email", "ann@example.com"}, {"password", "sixsix"}})
            .status,
        200);
    // Another account from the same address still signs in, until the address is used up.
    http->SignUp("bob@example.com", "sixsix");
    EXPECT_EQ(SignInStatus("bob@example.com", "sixsix"), 200);
    EXPECT_EQ(SignInStatus("bob@example.com", "sixsix"), 200);
    // The default address has by now sent eight requests: two sign-ups, three wrong passwords, the
    // refused right one and two sign-ins by Bob. The ninth is over the limit of 8, a sum that
    // works out only if sign-ups and refused attempts count too. Adding a request above shifts the
    // point at which 429 appears.
    EXPECT_EQ(SignInStatus("bob@example.com", "sixsix", &code), 429);
    EXPECT_EQ(code, 14);
}

TEST_F(AuthTest, ProviderTokensAreVerifiedAndMapToOneAccount) {
    // libsodium has to be initialised before keys are made. The result is 0 the first time and 1
    // when it was done before, so only a negative value is a failure.
    ASSERT_GE(sodium_init(), 0);
    backend::Ed25519PublicKey providerPublic{}, otherPublic{};
    backend::Ed25519SecretKey providerSecret{}, otherSecret{};
    crypto_sign_keypair(providerPublic.data(), providerSecret.data());
    crypto_sign_keypair(otherPublic.data(), otherSecret.data());
    backend::ProviderKeySet keys;
    // Only this public key goes into the file; the other pair stays unknown to the service and
    // later signs a token that must be refused.
    keys.Add("key-1", providerPublic);
    // The file has to exist before StartBackend, which hands its path to the service.
    ASSERT_TRUE(keys.Write(folder.Path() / "provider.json"));
    StartBackend({"--provider-keys", (folder.Path() / "provider.json").string(),
                  "--provider-issuer", "https://id.example", "--provider-audience",
                  "farhollow-app"});

    const std::string nonce = "nonce-of-this-sign-in";
    // The claims of an acceptable token, valid for 300 seconds. The tests below state only how
    // they differ from these.
    nlohmann::json claims = {{"iss", "https://id.example"},
                             {"aud", "farhollow-app"},
                             {"sub", "p-1"},
                             {"email", "Pat@Example.com"},
                             {"email_verified", true},
                             {"name", "Pat"},
                             {"nonce", nonce},
                             {"iat", Now()},
                             {"exp", Now() + 300}};
    // Builds a signed token from the base claims and a set of changes: a null value removes the
    // claim, any other value replaces or adds it. For example, {"iat", nullptr} yields a token
    // with no `iat` at all, not one with a null. Without a key argument it signs with the
    // provider's key.
    auto token = [&](nlohmann::json changes, const backend::Ed25519SecretKey& key = {},
                     const std::string& keyId = "key-1") {
        // The changes go into a copy, so one token's changes don't leak into the next.
        auto c = claims;
        for (auto& [k, v] : changes.items()) {
            if (v.is_null())
                c.erase(k);
            else
                c[k] = v;
        }
        return backend::SignedToken::Sign(
            c, key == backend::Ed25519SecretKey{} ? providerSecret : key, keyId);
    };
    // The nonce is sent beside the token and has to match the one inside it, so a test that
    // changes the claim passes the new nonce here too.
    auto signIn = [&](const std::string& t, const std::string& n = "nonce-of-this-sign-in") {
        return http->Json("POST", "/v1/auth/provider", {{"token", t}, {"nonce", n}});
    };
    auto registerUser = [&](const std::string& t) {
        return http->Json("POST", "/v1/auth/provider/register", {{"token", t}, {"nonce", nonce}});
    };

    // An identity without an account is no user until it registers; then it is one account.
    auto unknown = signIn(token({}));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.Code(), 21);
    auto made = registerUser(token({}));
    ASSERT_EQ(made.status, 200) << made.body.dump();
    // Registration opens no session, so it doesn't spend the token: the second registration and
    // the sign-in below still work with the same claims.
    EXPECT_FALSE(made.body.contains("idToken"));
    // Registering an identity again returns its existing account instead of failing or making a
    // second one.
    EXPECT_EQ(registerUser(token({})).body["uid"], made.body["uid"]);
    auto first = signIn(token({}));
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(first.body["uid"], made.body["uid"]);
    EXPECT_EQ(first.body["email"], "pat@example.com");
    EXPECT_EQ(first.body["displayName"], "Pat");
    // A token that got a session is spent for sign-in and registration alike, while a token of
    // the next sign-in (its own nonce) is good.
    for (const auto& again : {signIn(token({})), registerUser(token({}))}) {
        EXPECT_EQ(again.status, 401);
        EXPECT_EQ(again.Code(), 15);
    }
    const auto next =
        signIn(token({{"nonce", "nonce-of-the-next-sign-in"}}), "nonce-of-the-next-sign-in");
    EXPECT_EQ(next.status, 200);
    EXPECT_EQ(next.body["uid"], made.body["uid"]);
    // Claims at the ends of the 64-bit range are compared, not converted to the clock's finer
    // unit, where they would overflow.
    EXPECT_EQ(
        signIn(token({{"exp", INT64_MAX}, {"iat", INT64_MIN}, {"nonce", "far"}}), "far").status,
        200);
    // The provider account has no password, so its address signs in with none and takes none.
    EXPECT_EQ(SignInStatus("pat@example.com", ""), 401);
    // The address is taken by the provider account, so a password sign-up can't attach itself to
    // it and gets code 12, as for any address in use.
    EXPECT_EQ(http->Json("POST", "/v1/auth/signup",
                         {{"email", "pat@example.com"}, {"password", "secret1"}})
                  .Code(),
              12);

    // A row gives a token and the nonce to send with it; rows without a nonce send the one in the
    // base claims.
    struct Refusal {
        const char* why;
        std::string token;
        std::string nonce = "nonce-of-this-sign-in";
    };
    // Most rows alter the token and two alter only the nonce sent with it. The times are set at
    // either side of now: an `exp` one second past and an `iat` 600 seconds ahead both have to be
    // refused.
    for (const auto& [why, bad, sentNonce] : std::vector<Refusal>{
             {"another key", token({}, otherSecret)},
             {"an unknown key id", token({}, {}, "key-2")},
             {"no key id", token({}, {}, "")},
             {"another issuer", token({{"iss", "https://evil.example"}})},
             {"another audience", token({{"aud", "other-app"}})},
             {"expired", token({{"exp", Now() - 1}})},
             {"issued in the future", token({{"iat", Now() + 600}})},
             {"no iat", token({{"iat", nullptr}})},
             {"no nonce", token({{"nonce", nullptr}})},
             {"another sign-in's nonce", token({}), "nonce-of-another-sign-in"},
             {"no nonce sent", token({}), ""},
             {"not a token", "not-a-token"},
         }) {
        SCOPED_TRACE(why);
        // Registration has to refuse whatever sign-in refuses, otherwise a bad token could still
        // create an account, so each row goes to both routes.
        for (const auto& answer :
             {signIn(bad, sentNonce), http->Json("POST", "/v1/auth/provider/register",
                                                 {{"token", bad}, {"nonce", sentNonce}})}) {
            EXPECT_EQ(answer.status, 401);
            EXPECT_EQ(answer.Code(), 15);
        }
    }

    // An address that a password account holds is refused and the account left as it was: that
    // address was never verified, so joining the two would hand the provider's identity to
    // whoever registered it.
    http->SignUp("quinn@example.com");
    // The base nonce was spent by "p-1", yet a token for another subject carrying it still gets as
    // far as the address check: the answer is 409 and not 401.
    auto clash = registerUser(token({{"sub", "p-2"}, {"email", "quinn@example.com"}}));
    EXPECT_EQ(clash.status, 409);
    EXPECT_EQ(clash.Code(), 12);
    // Code 21 means that the identity is still unknown, so the refused registration left nothing
    // behind.
    EXPECT_EQ(signIn(token({{"sub", "p-2"}, {"email", "quinn@example.com"}})).Code(), 21);
    EXPECT_EQ(SignInStatus("quinn@example.com", "secret1"), 200);
    // An unverified address is not taken from the token at all.
    auto unverified = registerUser(
        token({{"sub", "p-3"}, {"email", "ann@example.com"}, {"email_verified", false}}));
    // The registration itself succeeds; the account is merely created without an address, as the
    // empty email in the sign-in answer shows.
    EXPECT_EQ(unverified.status, 200);
    EXPECT_EQ(
        signIn(token({{"sub", "p-3"}, {"email", "ann@example.com"}, {"email_verified", false}}))
            .body["email"],
        "");
}

TEST_F(AuthTest, SessionTokensCarryTheConfiguredDisplayName) {
    StartBackend({"--display-name-path", "users/{uid}/nickname"});
    auto grant = http->SignUp("ann@example.com");
    // The token is checked here with nothing but the public key file the service wrote into its
    // data folder, without asking the service.
    auto verifier = backend::Ed25519SessionVerifier::FromKeyFile(
        folder.Path() / "data" / backend::SessionIssuer::kPublicKeyFile, "farhollow");
    ASSERT_TRUE(verifier);
    auto before =
        verifier->Verify(grant["idToken"].get<std::string>(), std::chrono::system_clock::now());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->accountId, grant["uid"]);
    // Nothing is stored at the configured path yet, so the token carries an empty name.
    EXPECT_EQ(before->nickname, "");

    // The body has to be JSON, hence the inner quotes around the name. The path is the configured
    // one with {uid} replaced by the account's id.
    ASSERT_EQ(http->Send("PUT", "/v1/db/users/" + grant["uid"].get<std::string>() + "/nickname",
                         "\"Annie\"", TestHttp::Bearer(grant))
                  .status,
              200);
    // The name is put into a token when it is issued, so a change shows only after a refresh.
    auto refreshed =
        http->Json("POST", "/v1/auth/refresh", {{"refreshToken", grant["refreshToken"]}}).body;
    auto after =
        verifier->Verify(refreshed["idToken"].get<std::string>(), std::chrono::system_clock::now());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->nickname, "Annie");
    EXPECT_EQ(refreshed["displayName"], "Annie");
}

}  // namespace
