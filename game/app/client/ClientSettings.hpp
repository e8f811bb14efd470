#pragma once

#include <filesystem>
#include <string>

namespace game {

// How a player (or ./run) starts the client (farhollow's options).
struct ClientSettings {
    std::filesystem::path dataFolder = "data";
    bool headless = false;   // no window, GPU or sound device
    bool bot = false;        // plays by itself (with headless)
    std::string devAccount;  // development sign-in with this account name
    std::string backendHost = "127.0.0.1";
    int backendPort = 8470;
    // Kept secrets of this player: the session and development credentials.
    std::filesystem::path protectedFolder = "var/client/protected";
    // The player's ordinary settings (look, quality, grass, layout), written again at quit;
    // empty: "preferences.json" beside the protected folder.
    std::filesystem::path preferencesFile;
    std::string versionUrl;                // the version record's address; empty: no check
    std::string probeUrl;                  // the connectivity probe's address; empty: no probe
    std::string storeUrl;                  // the purchase store ("http://HOST:PORT"); empty: none
    std::string providerUrl;               // the identity provider's issuer; empty: none
    std::string advertsUrl;                // the advert network ("http://HOST:PORT"); empty: none
    std::filesystem::path screenshotFile;  // written once the player is in the world
    double framesPerSecond = 60;
};

}  // namespace game
