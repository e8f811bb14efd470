#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

// How an operator starts a game server (farhollow-server's options).
struct ServerSettings {
    std::filesystem::path dataFolder = "data";
    // What the server keeps across runs: each account's research list.
    std::filesystem::path persistentDataFolder = "var/persistent";
    std::string address = "0.0.0.0";
    std::uint16_t port = 7777;
    // The backend's session public key; connections are verified with it.
    std::filesystem::path sessionKeyFile;
    std::string sessionAudience = "farhollow";
    // The backend ("HOST:PORT") and the file with this server's record key
    // ({"server": NAME, "key": KEY}, from the backend's "admin server-key"): the server writes
    // its own online count with it. No count is written without them (the address alone with a
    // service key only checks bans).
    std::string backendAddress;
    std::filesystem::path backendKeyFile;
    // The backend's read-only service key (one line): with it and the backend's address, each
    // connection's account is bound only when its "Banned" is not true.
    std::filesystem::path serviceKeyFile;
    // Also accept "dev:<account>:<nickname>" tokens: local development only.
    bool allowDevelopmentTokens = false;
    double framesPerSecond = 60;
    // Seconds between two "frame stats" lines in the log; 0: no such lines.
    double frameStatsInterval = 0;
    // Connections the server holds at once (its transport takes one more to make room).
    std::size_t maxConnections = 256;
};

}  // namespace game
