#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "apps/standin/StandinKeyPair.hpp"

// The local advert network. Units come from a JSON file:
//   {"units": [{"id": TEXT, "kind": "interstitial" | "rewarded", "loadDelaySeconds": N,
//               "seconds": N, "fail": FLAG, "paid": {"value": MICROS, "currency": TEXT}}]}
// ("seconds": how long an interstitial stays before it can be closed, or a rewarded advert's
// watch time). Its routes (JSON in and out):
//   POST /adverts/load {"unit", "account"}   {"impression", "kind", "loadDelaySeconds",
//                                            "seconds", "paid"}; 503 {"error"} for no fill
//   POST /adverts/show {"impression"}        starts the impression on the network's clock, once
//   POST /adverts/reward {"impression"}      {"confirmation"}: signed claims "account", "unit",
//                                            "impression", "iat", only for a rewarded impression
//                                            shown at least its watch time ago, once
class AdvertNetwork {
public:
    static constexpr const char* kSecretKeyFile = "adverts_ed25519.key";
    static constexpr const char* kPublicKeyFile = "adverts_ed25519.pub";
    static constexpr std::size_t kMaxImpressions = 1024;
    static constexpr std::size_t kMaxTextBytes = 128;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Unit {
        std::string kind;
        double loadDelaySeconds = 0;
        double seconds = 0;
        bool fail = false;
        nlohmann::json paid;
    };
    // Throws std::runtime_error for a file that is not a unit list.
    static std::map<std::string, Unit> ReadUnits(const std::filesystem::path& file);

    AdvertNetwork(const std::filesystem::path& keyFolder, std::map<std::string, Unit> units,
                  httplib::Server& server, Clock clock = std::chrono::steady_clock::now);

private:
    struct Impression {
        std::string name, unit, account;
        std::optional<std::chrono::steady_clock::time_point> shownAt;
        bool confirmed = false;
    };

    nlohmann::json Load(const nlohmann::json& body, int& status);
    nlohmann::json Show(const nlohmann::json& body, int& status);
    nlohmann::json Reward(const nlohmann::json& body, int& status);

    StandinKeyPair keys;
    std::map<std::string, Unit> units;
    Clock clock;
    std::mutex mutex;
    // In the order they were made (the keys count up), so the oldest go first.
    std::map<std::uint64_t, Impression> impressions;
    std::map<std::string, std::uint64_t> byName;
    std::uint64_t made = 0;
};
