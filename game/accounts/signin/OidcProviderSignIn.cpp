/*
 * Runs one provider sign-in at a time as a chain of callbacks. SignIn makes fresh secrets, starts
 * the loopback listener and requests the discovery document; Discovered opens the authorisation
 * page; Redirected takes the code from the listener and posts it; Exchanged reads the ID token.
 * Every outcome passes through Finish, which clears `done`, and the later steps do nothing while
 * `done` is empty. Beginning another sign-in or signing out cancels the one that runs.
 */
#include "game/accounts/signin/OidcProviderSignIn.hpp"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "backend/shared/Base64Url.hpp"
#include "backend/shared/CodeFlowText.hpp"
#include "backend/shared/PercentEncoded.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/HttpClient.hpp"
#include "game/accounts/signin/LoopbackRedirect.hpp"

namespace game {

namespace {

// The claims of an ID token, unchecked: what the phone shows; the backend verifies them.
nlohmann::json Claims(const std::string& token) {
    // For "aa.bb.cc" the dots are at 2 and 5, so the middle part is the two characters from 3.
    // Without any dot the second search starts at 0 again and also finds nothing. Text that is not
    // JSON gives a discarded value instead of an exception, and Text reads that as empty.
    const auto first = token.find('.');
    const auto second = token.find('.', first + 1);
    if (first == std::string::npos || second == std::string::npos) return {};
    auto text = backend::Base64Url::Decode(token.substr(first + 1, second - first - 1));
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// A missing key, a value that is not a string and a document that is not an object all give the
// empty string, so callers test for one case only.
std::string Text(const nlohmann::json& json, const char* key) {
    return json.is_object() && json.contains(key) && json[key].is_string()
               ? json[key].get<std::string>()
               : std::string();
}
}  // namespace

OidcProviderSignIn::OidcProviderSignIn(engine::World& world, std::string issuer,
                                       std::shared_ptr<ProviderBrowser> browser)
    : world(world), issuer(std::move(issuer)), browser(std::move(browser)) {}

// Defined here because the header only declares LoopbackRedirect, and the unique_ptr needs the
// whole type to delete it. A sign-in still running at this point gets no call of its callback.
OidcProviderSignIn::~OidcProviderSignIn() = default;

// Failures found before the first request reach the callback before SignIn returns.
void OidcProviderSignIn::SignIn(Finished next) {
    // The earlier caller gets its answer before its callback is replaced, so it is not left
    // waiting.
    if (done) Finish({ProviderSignInResult::Status::Cancelled, {}, {}, "another sign-in began"});
    done = std::move(next);
    // May be called repeatedly: libsodium answers 1 when it is already set up, and only a negative
    // result is a failure.
    if (sodium_init() < 0) return Fail("INTERNAL_ERROR", "no random numbers");
    // Redirected drops answers while this is empty, so an endpoint left from an earlier sign-in
    // must not stay.
    tokenEndpoint.clear();
    state = backend::CodeFlowText::Random(32);
    nonce = backend::CodeFlowText::Random(32);
    verifier = backend::CodeFlowText::Random(32);
    requests = std::make_unique<engine::Lifetime>();
    loopback = std::make_unique<LoopbackRedirect>(
        world, [this](const std::map<std::string, std::string>& query) { Redirected(query); });
    redirectUri = loopback->Start();
    if (redirectUri.empty()) return Fail("INTERNAL_ERROR", "the loopback redirect cannot listen");
    // Two guards cover the request: the token tells whether this object still exists, and
    // `requests` belongs to this one sign-in.
    auto life = LifeToken();
    engine::HttpClient::Of(world).Get(issuer + "/.well-known/openid-configuration", kTimeout,
                                      *requests,
                                      [this, life](const engine::HttpResponse& response) {
                                          if (!life.expired()) Discovered(response);
                                      });
}

void OidcProviderSignIn::Discovered(const engine::HttpResponse& response) {
    if (!done) return;
    if (!response.Succeeded())
        return Fail("NETWORK_ERROR",
                    response.ok ? "discovery answered status " + std::to_string(response.status)
                                : response.error);
    const auto document = nlohmann::json::parse(response.body, nullptr, false);
    const std::string authorization = Text(document, "authorization_endpoint");
    tokenEndpoint = Text(document, "token_endpoint");
    // The issuer must match character for character, so even a trailing slash on one side alone
    // fails the sign-in.
    if (Text(document, "issuer") != issuer || authorization.empty() || tokenEndpoint.empty())
        return Fail("DEVELOPER_ERROR", "the provider's discovery document does not fit");
    std::string scope = "openid profile";
    if (configuration.requestEmail) scope += " email";
    // Only the hash of the verifier goes out here; the verifier itself follows in the exchange.
    // The state and nonce are added without escaping and so must consist of URL-safe characters.
    const std::string url =
        authorization +
        "?response_type=code&client_id=" + backend::PercentEncoded(configuration.webClientId) +
        "&redirect_uri=" + backend::PercentEncoded(redirectUri) +
        "&scope=" + backend::PercentEncoded(scope) + "&state=" + state + "&nonce=" + nonce +
        "&code_challenge=" + backend::CodeFlowText::Sha256Url(verifier) +
        "&code_challenge_method=S256";
    if (!browser || !browser->Open(url))
        return Fail("INTERNAL_ERROR", "the sign-in page cannot be opened");
}

void OidcProviderSignIn::Redirected(const std::map<std::string, std::string>& query) {
    // Only the answer to this sign-in's own request counts; anything else is dropped.
    auto found = query.find("state");
    if (!done || tokenEndpoint.empty() || found == query.end() || found->second != state) return;
    state.clear();
    if (auto error = query.find("error"); error != query.end()) {
        // The provider reports a refusal by the player as access_denied, which counts as a cancel
        // and not as a failure.
        if (error->second == "access_denied")
            return Finish({ProviderSignInResult::Status::Cancelled, {}, {}, "cancelled"});
        return Fail("SIGN_IN_FAILED", error->second);
    }
    auto code = query.find("code");
    if (code == query.end()) return Fail("SIGN_IN_FAILED", "the provider sent no code");
    // The redirect address repeats the one in the authorisation request, and the verifier is the
    // text behind the challenge sent there; the provider compares both before it gives out a
    // token.
    const nlohmann::json exchange = {{"grant_type", "authorization_code"},
                                     {"code", code->second},
                                     {"redirect_uri", redirectUri},
                                     {"client_id", configuration.webClientId},
                                     {"code_verifier", verifier}};
    auto life = LifeToken();
    engine::HttpClient::Of(world).Post(tokenEndpoint, exchange.dump(), kTimeout, *requests,
                                       [this, life](const engine::HttpResponse& response) {
                                           if (!life.expired()) Exchanged(response);
                                       });
}

void OidcProviderSignIn::Exchanged(const engine::HttpResponse& response) {
    if (!done) return;
    if (!response.Succeeded())
        return Fail("NETWORK_ERROR", response.ok ? "the token exchange answered status " +
                                                       std::to_string(response.status)
                                                 : response.error);
    const auto answer = nlohmann::json::parse(response.body, nullptr, false);
    ProviderSignInResult result{ProviderSignInResult::Status::Succeeded, {}, {}, {}};
    result.user.idToken = Text(answer, "id_token");
    const auto claims = Claims(result.user.idToken);
    // The nonce went out with the authorisation request, so a token that carries another one was
    // not issued for this sign-in. Email, name and picture may be missing and are then empty.
    if (result.user.idToken.empty() || Text(claims, "nonce") != nonce)
        return Fail("INTERNAL_ERROR", "the provider's answer holds no ID token for this sign-in");
    result.user.nonce = nonce;
    result.user.email = Text(claims, "email");
    result.user.displayName = Text(claims, "name");
    result.user.imageUrl = Text(claims, "picture");
    Finish(std::move(result));
}

// Gives the status name and message both as a separate pair and joined, as in "NETWORK_ERROR:
// discovery answered status 404".
void OidcProviderSignIn::Fail(const std::string& statusName, const std::string& message) {
    Finish({ProviderSignInResult::Status::Failed,
            {},
            {{statusName, message}},
            statusName + ": " + message});
}

// Often runs inside the listener's own `arrived` callback, so the listener is handed to a posted
// task and destroyed later, not under the running call. The shared_ptr makes that task copyable.
void OidcProviderSignIn::Finish(ProviderSignInResult result) {
    auto finished = std::move(done);
    // A moved-from std::function has no specified content, so it is emptied explicitly. This
    // happens before the callback runs, which may therefore begin a new sign-in.
    done = nullptr;
    // The listener and the requests end with the sign-in; later answers find nothing to do.
    world.Post([keep = std::shared_ptr<LoopbackRedirect>(std::move(loopback))] {});
    requests.reset();
    if (finished) finished(result);
}

// Cancels first, so the waiting caller is answered, and then forgets the nonce and verifier.
void OidcProviderSignIn::SignOut() {
    if (done) Finish({ProviderSignInResult::Status::Cancelled, {}, {}, "signed out"});
    nonce.clear();
    verifier.clear();
}

}  // namespace game
