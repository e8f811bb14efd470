#include "backend/service/ServiceConfig.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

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

bool IsFlag(const std::string& option) {
    return option == "test-operations";
}
}  // namespace

void ServiceConfig::Set(const std::string& option, const std::string& value) {
    if (option == "host")
        host = value;
    else if (option == "port")
        port = static_cast<int>(Number(option, value, 0, 65535));
    else if (option == "data")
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

ServiceConfig ServiceConfig::FromArguments(const std::vector<std::string>& arguments) {
    std::vector<std::pair<std::string, std::string>> options;
    std::string configFile;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--"))
            throw std::runtime_error("unexpected argument '" + argument + "'");
        std::string option = argument.substr(2), value;
        if (auto equals = option.find('='); equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        } else if (IsFlag(option)) {
            value = "true";
        } else {
            if (i + 1 >= arguments.size())
                throw std::runtime_error("option --" + option + " needs a value");
            value = arguments[++i];
        }
        if (option == "config")
            configFile = value;
        else
            options.emplace_back(option, value);
    }
    ServiceConfig config;
    if (!configFile.empty()) {
        std::ifstream in(configFile);
        if (!in) throw std::runtime_error("cannot read config file " + configFile);
        auto document = nlohmann::json::parse(in, nullptr, false, true);
        if (!document.is_object())
            throw std::runtime_error("config file " + configFile + " is not a JSON object");
        for (const auto& [key, value] : document.items())
            config.Set(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    for (const auto& [option, value] : options) config.Set(option, value);
    return config;
}

}  // namespace backend
