/*
 * Acts as a small OpenID Connect provider with the authorization code flow and PKCE, offering a
 * fixed list of test identities. Authorize checks a sign-in request, stores it under a random id
 * and shows a page of links; Choose takes that request out and redirects with a one-time code;
 * Token takes the code out, checks it against the stored request and answers with a signed ID
 * token. Pending requests and codes are shared by the handlers and are touched under the mutex.
 * The addresses given to clients are built on the issuer, so SetIssuer belongs before the first
 * sign-in.
 */
#include "apps/standin/ProviderStandin.hpp"

#include <nlohmann/json.hpp>

#include "backend/shared/CodeFlowText.hpp"
#include "backend/shared/PercentEncoded.hpp"
#include "backend/shared/ProviderKeySet.hpp"
#include "backend/shared/SignedToken.hpp"
#include "engine/core/ReadFileText.hpp"

namespace {
constexpr std::size_t kMaxParameterBytes = 512;

// Phones receive the answer on their own loopback listener; no other address gets a code.
bool IsLoopbackRedirect(const std::string& uri) {
    const std::string prefix = "http://127.0.0.1:";
    if (!uri.starts_with(prefix) || uri.size() > kMaxParameterBytes) return false;
    // A "?" or "#" is refused because Choose appends its own "?code=" or "?error=" to this
    // address.
    return uri.find_first_of("?#\"'<> ") == std::string::npos;
}

// A parameter of the query or of a form body; empty when missing or too long.
std::string Parameter(const httplib::Request& in, const nlohmann::json& body, const char* name) {
    // The query or form value wins; the JSON body is looked at only when that value is empty.
    std::string value = in.get_param_value(name);
    if (value.empty() && body.is_object() && body.contains(name) && body[name].is_string())
        value = body[name].get<std::string>();
    return value.size() > kMaxParameterBytes ? std::string() : value;
}

void Text(httplib::Response& out, int status, const std::string& text) {
    out.status = status;
    out.set_content(text, "text/plain; charset=utf-8");
}

void Json(httplib::Response& out, int status, const nlohmann::json& body) {
    out.status = status;
    // Token answers pass through here, and they must not be kept by a cache.
    out.set_header("Cache-Control", "no-store");
    out.set_content(body.dump(), "application/json");
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

const std::vector<ProviderStandin::Identity>& ProviderStandin::TestIdentities() {
    // The page's links and the stored codes name an identity by its position here, so the order
    // must not change while the program runs. Choose reads a single digit, so only the first ten
    // entries could be picked.
    static const std::vector<Identity> identities = {
        {"standin-rowan", "Rowan Tester", "rowan@standin.test"},
        {"standin-sasha", "Sasha Tester", "sasha@standin.test"},
        {"standin-toni", "Toni Tester", "toni@standin.test"},
    };
    return identities;
}

// The key id is the first 16 characters of the hash text of the public key, so it stays the same
// as long as the key does. It is computed from keys, which must therefore be initialised before
// it.
ProviderStandin::ProviderStandin(const std::filesystem::path& keyFolder, httplib::Server& server,
                                 const std::filesystem::path& pictures)
    : keys(keyFolder, kSecretKeyFile, kPublicKeyFile),
      keyId(backend::CodeFlowText::Sha256Url(
                {reinterpret_cast<const char*>(keys.publicKey.data()), keys.publicKey.size()})
                .substr(0, 16)) {
    backend::ProviderKeySet set;
    set.Add(keyId, keys.publicKey);
    if (!set.Write(keyFolder / kKeySetFile))
        throw std::runtime_error("cannot write the provider's key set in " + keyFolder.string());
    // Built anew for each request, so it shows an issuer that was set after construction.
    server.Get("/.well-known/openid-configuration",
               [this](const httplib::Request&, httplib::Response& out) {
                   Json(out, 200,
                        {{"issuer", issuer},
                         {"authorization_endpoint", issuer + "/provider/authorize"},
                         {"token_endpoint", issuer + "/provider/token"},
                         {"jwks_uri", issuer + "/provider/keys"},
                         {"response_types_supported", {"code"}},
                         {"subject_types_supported", {"public"}},
                         {"id_token_signing_alg_values_supported", {"EdDSA"}},
                         {"code_challenge_methods_supported", {"S256"}},
                         {"scopes_supported", {"openid", "email", "profile"}}});
               });
    // The key set is captured by copy, because the local one ends with the constructor.
    server.Get("/provider/keys", [set](const httplib::Request&, httplib::Response& out) {
        Json(out, 200, set.ToJson());
    });
    server.Get("/provider/authorize",
               [this](const httplib::Request& in, httplib::Response& out) { Authorize(in, out); });
    server.Get("/provider/choose",
               [this](const httplib::Request& in, httplib::Response& out) { Choose(in, out); });
    server.Post("/provider/token",
                [this](const httplib::Request& in, httplib::Response& out) { Token(in, out); });
    // Pictures are read once, here. Without a folder, or without a file for an identity, that
    // identity has no entry and its picture route answers 404.
    for (const Identity& identity : TestIdentities())
        if (auto bytes = pictures.empty()
                             ? std::nullopt
                             : engine::ReadFileText(pictures / (identity.subject + ".png")))
            pictureFiles[identity.subject] = std::move(*bytes);
    server.Get(R"(/provider/picture/([A-Za-z0-9-]+))",
               [this](const httplib::Request& in, httplib::Response& out) {
                   // The name from the address is only looked up in the map; no file is opened for
                   // a request.
                   auto found = pictureFiles.find(in.matches[1].str());
                   if (found == pictureFiles.end()) return Text(out, 404, "No such picture.");
                   out.set_content(found->second, "image/png");
               });
}

void ProviderStandin::SetIssuer(const std::string& address) {
    // IdToken copies the address under the same lock.
    std::lock_guard lock(mutex);
    issuer = address;
}

// The caller must hold the mutex. Expired entries go first; then entries are removed until there
// is room for one more, so that an insert right after stays within kMaxPending. Those removed are
// the first in the map's own order, which for random ids says nothing about their age.
template <class Map>
void ProviderStandin::Prune(Map& map, std::chrono::seconds lifetime) {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(map, [&](const auto& entry) { return now - entry.second.made > lifetime; });
    while (map.size() >= kMaxPending) map.erase(map.begin());
}

void ProviderStandin::Authorize(const httplib::Request& in, httplib::Response& out) {
    // A null body makes Parameter read the query alone.
    const nlohmann::json none;
    Request request{Parameter(in, none, "client_id"),      Parameter(in, none, "redirect_uri"),
                    Parameter(in, none, "state"),          Parameter(in, none, "nonce"),
                    Parameter(in, none, "code_challenge"), std::chrono::steady_clock::now()};
    // The challenge is a SHA-256 hash in Base64url: 32 bytes give 43 characters without padding,
    // hence the exact length. An empty state is let through, while the nonce and the client id are
    // required.
    if (in.get_param_value("response_type") != "code" ||
        in.get_param_value("code_challenge_method") != "S256" || request.clientId.empty() ||
        request.nonce.empty() || request.challenge.size() != 43 ||
        !IsLoopbackRedirect(request.redirectUri))
        return Text(out, 400, "The sign-in request is not valid.");
    const std::string id = backend::CodeFlowText::Random(24);
    {
        std::lock_guard lock(mutex);
        // A request waits for a person to pick an account, so it is kept five times as long as a
        // code.
        Prune(requests, kCodeLifetime * 5);
        requests[id] = request;
    }
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Choose an account</title>"
        "</head><body><h1>Choose an account</h1><ul>";
    const auto& identities = TestIdentities();
    for (std::size_t i = 0; i < identities.size(); ++i)
        html += "<li><a href=\"/provider/choose?request=" + id +
                "&amp;identity=" + std::to_string(i) + "\">" + identities[i].name + " (" +
                identities[i].email + ")</a></li>";
    html += "</ul><p><a href=\"/provider/choose?request=" + id +
            "&amp;cancel=1\">Cancel</a></p></body></html>";
    out.set_header("Cache-Control", "no-store");
    out.set_content(html, "text/html; charset=utf-8");
}

void ProviderStandin::Choose(const httplib::Request& in, httplib::Response& out) {
    // The request is taken out before the answer is looked at, so the page serves one click: a
    // choice, a cancel or an invalid identity all use it up.
    Request request;
    {
        std::lock_guard lock(mutex);
        auto found = requests.find(in.get_param_value("request"));
        if (found == requests.end()) return Text(out, 400, "The sign-in has ended.");
        request = found->second;
        requests.erase(found);
    }
    // Starts with "&" because it follows either "?code=" or "?error=". The state is the client's
    // own text and is encoded so that its characters cannot end the parameter early.
    const std::string state = "&state=" + backend::PercentEncoded(request.state);
    if (in.has_param("cancel"))
        return out.set_redirect(request.redirectUri + "?error=access_denied" + state);
    const std::string chosen = in.get_param_value("identity");
    // Starts at an index that is out of range, so that anything but a single digit is refused
    // below. With three identities, "1" picks the second, while "12" leaves 3 and "7" gives 7,
    // both refused.
    std::size_t index = TestIdentities().size();
    if (chosen.size() == 1 && std::isdigit(static_cast<unsigned char>(chosen[0])))
        index = static_cast<std::size_t>(chosen[0] - '0');
    if (index >= TestIdentities().size()) return Text(out, 400, "No such identity.");
    const std::string code = backend::CodeFlowText::Random(24);
    {
        std::lock_guard lock(mutex);
        Prune(codes, kCodeLifetime);
        // The whole request is kept with the code, because Token must compare the exchange with
        // it.
        codes[code] = {request, index, std::chrono::steady_clock::now()};
    }
    out.set_redirect(request.redirectUri + "?code=" + code + state);
}

void ProviderStandin::Token(const httplib::Request& in, httplib::Response& out) {
    // Only a JSON body is parsed here, as httplib has already put form fields among the
    // parameters. Malformed JSON gives a value that is not an object, so its parameters read as
    // empty.
    const auto body = in.get_header_value("Content-Type").starts_with("application/json")
                          ? nlohmann::json::parse(in.body, nullptr, false)
                          : nlohmann::json();
    const std::string verifier = Parameter(in, body, "code_verifier");
    Code code;
    {
        std::lock_guard lock(mutex);
        Prune(codes, kCodeLifetime);
        // A code is good for one exchange, whatever its outcome.
        auto found = codes.find(Parameter(in, body, "code"));
        if (found == codes.end()) return Json(out, 400, {{"error", "invalid_grant"}});
        // Copied before the erase, which makes the iterator invalid.
        code = found->second;
        codes.erase(found);
    }
    // The exchange must repeat the client id and redirect address of the sign-in, and the hash of
    // its verifier must equal the challenge sent at the start, which ties the exchange to the
    // client that began it. Each mismatch gets the same error, and the code is already used up by
    // then.
    if (Parameter(in, body, "grant_type") != "authorization_code" ||
        Parameter(in, body, "client_id") != code.request.clientId ||
        Parameter(in, body, "redirect_uri") != code.request.redirectUri || verifier.size() < 43 ||
        backend::CodeFlowText::Sha256Url(verifier) != code.request.challenge)
        return Json(out, 400, {{"error", "invalid_grant"}});
    Json(out, 200,
         {{"id_token", IdToken(code.request, TestIdentities()[code.identity])},
          {"token_type", "Bearer"},
          {"expires_in", kTokenLifetime.count()}});
}

// Takes the mutex itself to copy the issuer, so it must not be called with the mutex held; Token
// calls it after its own lock has ended.
std::string ProviderStandin::IdToken(const Request& request, const Identity& identity) const {
    const std::int64_t now = NowSeconds();
    std::string from;
    {
        std::lock_guard lock(mutex);
        from = issuer;
    }
    // The nonce goes back unchanged so that the client can match the token to its request. The
    // expiry uses the same lifetime that Token reports as "expires_in", and both times are in
    // seconds since 1970.
    return backend::SignedToken::Sign({{"iss", from},
                                       {"aud", request.clientId},
                                       {"sub", identity.subject},
                                       {"email", identity.email},
                                       {"email_verified", true},
                                       {"name", identity.name},
                                       {"picture", from + "/provider/picture/" + identity.subject},
                                       {"nonce", request.nonce},
                                       {"iat", now},
                                       {"exp", now + kTokenLifetime.count()}},
                                      keys.secretKey, keyId);
}
