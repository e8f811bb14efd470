#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/ProtectedStorage.hpp"

namespace backend {

struct BackendClientOptions {
    std::string host = "127.0.0.1";
    int port = 8470;
    bool tls = false;
    std::string caCertFile;  // for TLS; the system's store when empty
    // Keeps the session across restarts; without it the session lasts as long as the client.
    std::shared_ptr<engine::ProtectedStorage> protectedStorage;
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{30000};
    int workers = 4;
    std::chrono::milliseconds reconnectDelay{100};
    std::chrono::milliseconds maxReconnectDelay{3000};
    // Sent as the Authorization of every call in place of a session's, when set: a game
    // server's "Record <key>".
    std::string credential;
    // A session token this close to its expiry is refreshed before it is used.
    std::chrono::seconds refreshMargin{60};
};

}  // namespace backend
