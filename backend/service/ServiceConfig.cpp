/*
 * Turns option names and text values into typed settings. One static table pairs each name with
 * its help text and a small function that writes the field; Set finds the row by name and runs
 * that function, and ApplyFile sends each key of a JSON object through Set, so a file's values
 * meet the same range checks. An unknown name or a refused value ends in std::runtime_error. A
 * later Set overwrites an earlier one, so a file has to be applied before the command line's
 * options for those to win.
 */
#include "backend/service/ServiceConfig.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/cli/CommandLine.hpp"

namespace backend {

namespace {
// Both bounds are inclusive and the whole text has to be the number: for "90x" std::stoll stops
// with `used` at 2 of 3 characters, so the value is refused, not read as 90.
long long Number(const std::string& option, const std::string& value, long long low,
                 long long high) {
    // std::stoll throws std::invalid_argument when there are no digits and std::out_of_range on
    // overflow. Both derive from std::logic_error, so the empty catch leads them to the same
    // message as a number outside the bounds.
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
    // Each option sets its field itself, so the listing and what Set takes cannot drift apart.
    using C = ServiceConfig;
    using S = const std::string&;
    // Built once, on the first call. The lambdas capture nothing, which is what lets them convert
    // to the plain function pointer in Option. Those that need no option name for an error message
    // leave that parameter unnamed.
    static const std::vector<Option> options = {
        {"host", "the address to listen on (127.0.0.1)", [](C& c, S, S v) { c.host = v; }},
        {"port", "the port to listen on (8470; 0 picks a free port)",
         [](C& c, S, S v) {
             // The test asks whether a result is present, not whether it is nonzero, so a parsed 0
             // is kept.
             const auto number = engine::CommandLine::ParsePort(v);
             if (!number)
                 throw std::runtime_error(
                     "option --port: expected a number from 0 to 65535, got '" + v + "'");
             c.port = *number;
         }},
        {"data", "the data folder (var/backend)", [](C& c, S, S v) { c.dataFolder = v; }},
        {"rules", "the rules file (none: every read and write is refused)",
         [](C& c, S, S v) { c.rulesFile = v; }},
        {"tls-cert", "the TLS certificate file", [](C& c, S, S v) { c.tlsCert = v; }},
        {"tls-key", "the TLS key file", [](C& c, S, S v) { c.tlsKey = v; }},
        {"provider-keys", "the identity provider's key set file (its signing keys by \"kid\")",
         [](C& c, S, S v) { c.providerKeysFile = v; }},
        {"provider-issuer", "the identity provider's issuer",
         [](C& c, S, S v) { c.providerIssuer = v; }},
        {"provider-audience", "the identity provider's audience",
         [](C& c, S, S v) { c.providerAudience = v; }},
        {"service-key-file", "a key that game servers use to read; never to write",
         [](C& c, S, S v) { c.serviceKeyFile = v; }},
        {"session-audience", "the sessions' audience (farhollow)",
         [](C& c, S, S v) { c.sessionAudience = v; }},
        {"session-lifetime", "the sessions' lifetime in seconds (900)",
         [](C& c, S o, S v) { c.sessionLifetimeSeconds = int(Number(o, v, 10, 86400)); }},
        {"display-name-path",
         "the session's display name, e.g. users/{uid}/nickname (none: no name)",
         [](C& c, S, S v) { c.displayNamePath = v; }},
        {"max-body", "the largest request body in bytes (1048576)",
         [](C& c, S o, S v) { c.maxBodyBytes = std::size_t(Number(o, v, 1024, 1 << 30)); }},
        {"threads",
         "the worker threads (512; each listener holds one, and listeners together take at most "
         "three quarters)",
         [](C& c, S o, S v) { c.threads = int(Number(o, v, 4, 4096)); }},
        {"listeners-per-account", "open listeners per account (24)",
         [](C& c, S o, S v) { c.listenersPerAccount = int(Number(o, v, 1, 1 << 20)); }},
        {"listeners-per-address", "open listeners per address (64)",
         [](C& c, S o, S v) { c.listenersPerAddress = int(Number(o, v, 1, 1 << 20)); }},
        {"password-ops", "argon2id operations limit (interactive)",
         [](C& c, S o, S v) {
             // The lower bound of 1 keeps negative numbers away from the unsigned conversion,
             // where they would turn into huge limits.
             c.auth.passwordOpsLimit = static_cast<unsigned long long>(Number(o, v, 1, 1 << 20));
         }},
        {"password-mem", "argon2id memory limit in bytes (interactive)",
         [](C& c, S o, S v) {
             // The constant needs 1LL: shifting a 32-bit int by 32 is undefined, while this gives
             // 4294967296, or 4 GiB.
             c.auth.passwordMemLimit = std::size_t(Number(o, v, 8192, 1LL << 32));
         }},
        {"sign-in-per-address", "sign-in attempts per address in the window (30)",
         [](C& c, S o, S v) { c.auth.signInAttemptsPerAddress = int(Number(o, v, 1, 1 << 30)); }},
        {"sign-in-failures-per-account",
         "failed sign-ins per account from one address in the window (10)",
         [](C& c, S o, S v) { c.auth.signInFailuresPerAccount = int(Number(o, v, 1, 1 << 30)); }},
        {"sign-in-window", "the sign-in limits' window in seconds (300)",
         [](C& c, S o, S v) {
             c.auth.signInWindow = std::chrono::seconds(Number(o, v, 1, 86400));
         }},
        {"default-friend", "the friend every new profile lists (none when unset)",
         [](C& c, S, S v) { c.defaultFriend = v; }},
        {"store-key",
         "the store's Ed25519 public key file: purchase receipts are checked with it (without "
         "it no donation is granted)",
         [](C& c, S, S v) { c.storeKeyFile = v; }},
        {"advert-key",
         "the advert network's Ed25519 public key file: reward confirmations are checked with it "
         "(without it no advert reward is granted)",
         [](C& c, S, S v) { c.advertKeyFile = v; }},
        {"rewarded-unit", "the rewarded advert unit whose confirmations earn coins",
         [](C& c, S, S v) { c.rewardedUnit = v; }},
        {"test-operations", "registers the operations the tests call",
         [](C& c, S, S v) { c.testOperations = v != "false"; }, true},
    };
    return options;
}

// Names are compared exactly, case included. The row's function gets the option name only for its
// error message, and a number that is refused throws before the assignment, so the field keeps its
// former value.
void ServiceConfig::Set(const std::string& option, const std::string& value) {
    for (const Option& known : Options())
        if (option == known.name) return known.set(*this, option, value);
    // Reached only when no row matched, so a misspelled key in a config file stops with an error
    // instead of being ignored.
    throw std::runtime_error("unknown option --" + option);
}

// Keys are applied one at a time with no undo: when one is refused, those already applied stay
// set.
void ServiceConfig::ApplyFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read config file " + file.string());
    // The false turns parse exceptions off: malformed text gives a discarded value, which is not
    // an object and so fails the next check. The last true lets the file contain comments.
    auto document = nlohmann::json::parse(in, nullptr, false, true);
    if (!document.is_object())
        throw std::runtime_error("config file " + file.string() + " is not a JSON object");
    // Strings go in without their quotes and other values as their JSON text, so 900 and "900"
    // both reach Set as 900. A value of 900.0 arrives with its fraction, and Number refuses it.
    for (const auto& [key, value] : document.items())
        Set(key, value.is_string() ? value.get<std::string>() : value.dump());
}

}  // namespace backend
