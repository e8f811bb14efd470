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
    // waits to be bound is not); while fewer than a quarter of the slots are free, by the shorter
    // time.
    double handshakeTimeout = 10;
    double shortHandshakeTimeout = 2;
    // Seconds of a frame that binding waiting connections may take; one is bound every frame.
    double joinBudget = 0.004;
    // A connection with more reliable data than this sent and not yet taken is closed.
    std::size_t maxUnsentBytes = 8 * 1024 * 1024;
    // Open connections at most (the transport takes one more, so that the server can make
    // room: the oldest connection without a verified sign-in goes).
    int maxConnections = 256;
    // Connections without a verified sign-in from one address at most.
    int maxHandshakesPerAddress = 4;
    // Malformed messages and calls beyond their budget count against a connection; one is
    // forgiven every malformedForgiveSeconds, and a connection with more than
    // maxMalformedMessages counted is closed.
    int maxMalformedMessages = 16;
    double malformedForgiveSeconds = 1;
};

}  // namespace engine
