#pragma once

#include <cstdint>
#include <string>

namespace backend {

// Who is asking: nobody, a signed-in account, or the service credential of the game servers.
struct RequestAuth {
    bool signedIn = false;
    std::string uid;
    std::string displayName;
    bool service = false;
    // When a session token's credential ends (seconds since the epoch); 0 when it does not.
    std::int64_t expiresAt = 0;

    static RequestAuth Anonymous() { return {}; }
    static RequestAuth Account(std::string uid, std::string displayName = {},
                               std::int64_t expiresAt = 0) {
        return {true, std::move(uid), std::move(displayName), false, expiresAt};
    }
    static RequestAuth Service() { return {false, {}, {}, true}; }
};

}  // namespace backend
