#include "backend/service/ServiceConfig.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/cli/CommandLine.hpp"

namespace backend {

namespace {
long long Number(const std::string& option, const std::string& value, long long low,
                 long long high) {
    try {
        std::size_t used = 0;
        long long number = std::stoll(value, &used);
        if (used == value.size() && number >= low && number <= high) return number;
    } catch (const std::logic_error&) {
    }
    throw std::runtime_error("option --" + option + ": expected a number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ", got '" +
                             value + "'");
}

}  // namespace

const std::vector<ServiceConfig::Option>& ServiceConfig::Options() {
    static const std::vector<Option> options = {
        {"host", "the address to listen on (127.0.0.1)"},
        {"port", "the port to listen on (8470; 0 picks a free port)"},
        {"data", "the data folder (var/backend)"},
        {"rules", "the rules file (none: every read and write is refused)"},
        {"tls-cert", "the TLS certificate file"},
        {"tls-key", "the TLS key file"},
        {"provider-key", "the identity provider's public key file"},
        {"provider-issuer", "the identity provider's issuer"},
        {"provider-audience", "the identity provider's audience"},
        {"service-key-file", "a key that game servers use to read; never to write"},
        {"session-audience", "the sessions' audience (farhollow)"},
        {"session-lifetime", "the sessions' lifetime in seconds (900)"},
        {"display-name-path",
         "the session's display name, e.g. users/{uid}/nickname (none: no name)"},
        {"max-body", "the largest request body in bytes (1048576)"},
        {"threads",
         "the worker threads (512; each listener holds one, and listeners together take at most "
         "three quarters)"},
        {"listeners-per-account", "open listeners per account (24)"},
        {"listeners-per-address", "open listeners per address (64)"},
        {"password-ops", "argon2id operations limit (interactive)"},
        {"password-mem", "argon2id memory limit in bytes (interactive)"},
        {"sign-in-per-address", "sign-in attempts per address in the window (30)"},
        {"sign-in-failures-per-account",
         "failed sign-ins per account from one address in the window (10)"},
        {"sign-in-window", "the sign-in limits' window in seconds (300)"},
        {"test-operations", "registers the operations the tests call", true},
    };
    return options;
}

void ServiceConfig::Set(const std::string& option, const std::string& value) {
    if (option == "host")
        host = value;
    else if (option == "port") {
        const auto number = engine::CommandLine::ParsePort(value);
        if (!number)
            throw std::runtime_error("option --port: expected a number from 0 to 65535, got '" +
                                     value + "'");
        port = *number;
    } else if (option == "data")
        dataFolder = value;
    else if (option == "rules")
        rulesFile = value;
    else if (option == "tls-cert")
        tlsCert = value;
    else if (option == "tls-key")
        tlsKey = value;
    else if (option == "provider-key")
        providerKeyFile = value;
    else if (option == "provider-issuer")
        providerIssuer = value;
    else if (option == "provider-audience")
        providerAudience = value;
    else if (option == "service-key-file")
        serviceKeyFile = value;
    else if (option == "session-audience")
        sessionAudience = value;
    else if (option == "session-lifetime")
        sessionLifetimeSeconds = static_cast<int>(Number(option, value, 10, 86400));
    else if (option == "display-name-path")
        displayNamePath = value;
    else if (option == "max-body")
        maxBodyBytes = static_cast<std::size_t>(Number(option, value, 1024, 1 << 30));
    else if (option == "threads")
        threads = static_cast<int>(Number(option, value, 4, 4096));
    else if (option == "listeners-per-account")
        listenersPerAccount = static_cast<int>(Number(option, value, 1, 1 << 20));
    else if (option == "listeners-per-address")
        listenersPerAddress = static_cast<int>(Number(option, value, 1, 1 << 20));
    else if (option == "password-ops")
        auth.passwordOpsLimit = static_cast<unsigned long long>(Number(option, value, 1, 1 << 20));
    else if (option == "password-mem")
        auth.passwordMemLimit = static_cast<std::size_t>(Number(option, value, 8192, 1LL << 32));
    else if (option == "sign-in-per-address")
        auth.signInAttemptsPerAddress = static_cast<int>(Number(option, value, 1, 1 << 30));
    else if (option == "sign-in-failures-per-account")
        auth.signInFailuresPerAccount = static_cast<int>(Number(option, value, 1, 1 << 30));
    else if (option == "sign-in-window")
        auth.signInWindow = std::chrono::seconds(Number(option, value, 1, 86400));
    else if (option == "test-operations")
        testOperations = value != "false";
    else
        throw std::runtime_error("unknown option --" + option);
}

void ServiceConfig::ApplyFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read config file " + file.string());
    auto document = nlohmann::json::parse(in, nullptr, false, true);
    if (!document.is_object())
        throw std::runtime_error("config file " + file.string() + " is not a JSON object");
    for (const auto& [key, value] : document.items())
        Set(key, value.is_string() ? value.get<std::string>() : value.dump());
}

}  // namespace backend
