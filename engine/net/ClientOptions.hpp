#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct ClientOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 7777;
    std::string buildVersion;
    std::string dataHash;  // hash of the data tables, compared by the server
    std::string token;     // the backend sign-in token; never logged
    // A server that sends more malformed messages than this is left.
    int maxMalformedMessages = 16;
};

}  // namespace engine
