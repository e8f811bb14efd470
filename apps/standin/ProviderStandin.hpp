#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "apps/standin/StandinKeyPair.hpp"

// The local identity provider: the code flow with PKCE and a nonce, for phones that redirect to
// a loopback address. Its routes:
//   GET  /.well-known/openid-configuration   the discovery document
//   GET  /provider/keys                      the key set (also written to kKeySetFile)
//   GET  /provider/authorize?...             an HTML chooser of the test identities, with Cancel
//   GET  /provider/choose?request=R&identity=N | &cancel=1   redirects to the phone with a code
//                                            (or "error=access_denied")
//   POST /provider/token                     code + code_verifier -> {"id_token", ...}
//   GET  /provider/picture/SUBJECT           a test identity's profile picture (a PNG)
// ID tokens are signed with the key named by "kid" and name the chosen identity's "sub",
// "email" (verified), "name" and "picture", the client as "aud" and the phone's "nonce".
class ProviderStandin {
public:
    static constexpr const char* kSecretKeyFile = "provider_ed25519.key";
    static constexpr const char* kPublicKeyFile = "provider_ed25519.pub";
    static constexpr const char* kKeySetFile = "provider_keys.json";
    static constexpr std::chrono::seconds kTokenLifetime{300};
    static constexpr std::chrono::seconds kCodeLifetime{60};
    static constexpr std::size_t kMaxPending = 256;

    struct Identity {
        std::string subject, name, email;
    };
    static const std::vector<Identity>& TestIdentities();

    // `pictures` holds <subject>.png per test identity (none: no pictures are served).
    ProviderStandin(const std::filesystem::path& keyFolder, httplib::Server& server,
                    const std::filesystem::path& pictures = {});

    // The address the provider is reached at, its tokens' "iss"; known once the server listens.
    void SetIssuer(const std::string& address);
    const std::string& KeyId() const { return keyId; }

private:
    struct Request {
        std::string clientId, redirectUri, state, nonce, challenge;
        std::chrono::steady_clock::time_point made;
    };
    struct Code {
        Request request;
        std::size_t identity = 0;
        std::chrono::steady_clock::time_point made;
    };

    void Authorize(const httplib::Request& in, httplib::Response& out);
    void Choose(const httplib::Request& in, httplib::Response& out);
    void Token(const httplib::Request& in, httplib::Response& out);
    std::string IdToken(const Request& request, const Identity& identity) const;
    // Drops what is older than `lifetime` and, past kMaxPending, the oldest.
    template <class Map>
    static void Prune(Map& map, std::chrono::seconds lifetime);

    StandinKeyPair keys;
    std::string keyId;
    std::string issuer;
    mutable std::mutex mutex;
    std::map<std::string, Request> requests;
    std::map<std::string, Code> codes;
    std::map<std::string, std::string> pictureFiles;  // subject -> PNG bytes
};
