#pragma once

#include <cstddef>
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
    // A connection that has not completed the handshake by then is closed (one that did and
    // waits to be bound is not).
    double handshakeTimeout = 10;
    // Seconds of a frame that binding waiting connections may take; one is bound every frame.
    double joinBudget = 0.004;
    // A connection with more reliable data than this sent and not yet taken is closed.
    std::size_t maxUnsentBytes = 8 * 1024 * 1024;
    // A connection that sends more malformed messages than this is closed.
    int maxMalformedMessages = 16;
};

}  // namespace engine
