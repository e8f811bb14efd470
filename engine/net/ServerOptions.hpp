#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/SessionVerifier.hpp"

namespace engine {

struct ServerOptions {
    std::string address = "0.0.0.0";
    std::uint16_t port = 7777;  // 0: any free port
    // A client must present the same build version and data table hash.
    std::string buildVersion;
    std::string dataHash;
    // Checks each client's sign-in token; without one (and without development tokens) every
    // connection is refused.
    std::shared_ptr<SessionVerifier> verifier;
    // Also accept "dev:<accountId>:<nickname>" tokens. Development servers only.
    bool allowDevelopmentTokens = false;
    // Asset key of the player object made for each connection; empty: none.
    std::string playerTemplate;
    // A connection that has not completed the handshake by then is closed.
    double handshakeTimeout = 10;
    // A connection that sends more malformed messages than this is closed.
    int maxMalformedMessages = 16;
};

}  // namespace engine
