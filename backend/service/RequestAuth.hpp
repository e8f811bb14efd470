#pragma once

#include <string>

namespace backend {

// Who is asking: nobody, a signed-in account, or the service credential of the game servers.
struct RequestAuth {
    bool signedIn = false;
    std::string uid;
    std::string displayName;
    bool service = false;

    static RequestAuth Anonymous() { return {}; }
    static RequestAuth Account(std::string uid, std::string displayName = {}) {
        return {true, std::move(uid), std::move(displayName), false};
    }
    static RequestAuth Service() { return {false, {}, {}, true}; }
};

}  // namespace backend
