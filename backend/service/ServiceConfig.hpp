#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backend/service/AuthSettings.hpp"

namespace backend {

// The service's settings. A JSON file (--config FILE) sets any of the options by the names of the
// command line without the dashes; options on the command line win over the file.
//   --host H (127.0.0.1)   --port P (8470; 0 picks a free port)   --data DIR (var/backend)
//   --rules FILE (none: every read and write is refused)   --tls-cert FILE --tls-key FILE
//   --provider-key FILE --provider-issuer ISS --provider-audience AUD
//   --service-key-file FILE (a key that game servers use to read; never to write)
//   --session-audience AUD (farhollow)   --session-lifetime SECONDS (900)
//   --display-name-path PATH (e.g. users/{uid}/nickname: the session's display name)
//   --max-body BYTES (1048576)   --threads N (512; each listener holds one, and listeners
//   together take at most three quarters)
//   --listeners-per-account N (24) --listeners-per-address N (64)
//   --password-ops N --password-mem BYTES (argon2id limits, interactive by default)
//   --sign-in-per-address N (30) --sign-in-failures-per-account N (10; from one address)
//   --sign-in-window SECONDS (300)
//   --test-operations (registers the operations the tests call)
struct ServiceConfig {
    std::string host = "127.0.0.1";
    int port = 8470;
    std::filesystem::path dataFolder = "var/backend";
    std::filesystem::path rulesFile;
    std::filesystem::path tlsCert, tlsKey;
    std::filesystem::path providerKeyFile;
    std::string providerIssuer, providerAudience;
    std::filesystem::path serviceKeyFile;
    std::string sessionAudience = "farhollow";
    int sessionLifetimeSeconds = 900;
    std::string displayNamePath;
    std::size_t maxBodyBytes = 1 << 20;
    int threads = 512;
    int listenersPerAccount = 24;
    int listenersPerAddress = 64;
    AuthSettings auth;
    bool testOperations = false;

    // Throws std::runtime_error naming the bad option.
    static ServiceConfig FromArguments(const std::vector<std::string>& arguments);
    void Set(const std::string& option, const std::string& value);
};

}  // namespace backend
