#pragma once

#include <cstdint>
#include <string>

namespace backend {

// Who is asking: nobody, a signed-in account, the service credential of the game servers, or a
// game server's record key, which writes one path and nothing else.
struct RequestAuth {
    bool signedIn = false;
    std::string uid;
    std::string displayName;
    bool service = false;
    // When a session token's credential ends (seconds since the epoch); 0 when it does not.
    std::int64_t expiresAt = 0;
    // The one path that a record key writes (storage form); empty for everyone else.
    std::string recordPath;

    static RequestAuth Anonymous() { return {}; }
    static RequestAuth Account(std::string uid, std::string displayName = {},
                               std::int64_t expiresAt = 0) {
        return {true, std::move(uid), std::move(displayName), false, expiresAt};
    }
    static RequestAuth Service() { return {false, {}, {}, true}; }
    static RequestAuth RecordWriter(std::string path) {
        return {false, {}, {}, false, 0, std::move(path)};
    }
};

}  // namespace backend
