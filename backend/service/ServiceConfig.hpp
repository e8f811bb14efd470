#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backend/service/AuthSettings.hpp"

namespace backend {

// The service's settings, set by option name (the command line's, without the dashes): from the
// command line and from a JSON config file (--config FILE) that may set any of them; options on
// the command line win over the file. Options() lists them with their defaults and meaning.
struct ServiceConfig {
    std::string host = "127.0.0.1";
    int port = 8470;
    std::filesystem::path dataFolder = "var/backend";
    std::filesystem::path rulesFile;
    std::filesystem::path tlsCert, tlsKey;
    std::filesystem::path providerKeysFile;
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
    std::string defaultFriend;
    std::filesystem::path storeKeyFile;
    std::filesystem::path advertKeyFile;
    std::string rewardedUnit;
    bool testOperations = false;

    struct Option {
        const char* name;
        const char* help;
        // Parses `value` into its field; throws std::runtime_error naming the option.
        void (*set)(ServiceConfig& config, const std::string& option, const std::string& value);
        bool flag = false;  // given without a value
    };
    static const std::vector<Option>& Options();

    // Throws std::runtime_error naming the bad option or value.
    void Set(const std::string& option, const std::string& value);
    // Sets the options a JSON config file names; throws std::runtime_error.
    void ApplyFile(const std::filesystem::path& file);
};

}  // namespace backend
