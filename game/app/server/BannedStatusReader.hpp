#pragma once

#include <optional>
#include <string>

namespace game {

// Reads an account's "Banned" from the backend with the read-only service credential, at once
// (it answers a binding in the handshake, so its waits are short).
class BannedStatusReader {
public:
    BannedStatusReader(std::string host, int port, std::string serviceKey)
        : host(std::move(host)), port(port), serviceKey(std::move(serviceKey)) {}

    // True exactly when the value is the flag true; nothing when the backend cannot tell.
    std::optional<bool> IsBanned(const std::string& accountId) const;

private:
    std::string host;
    int port;
    std::string serviceKey;
};

}  // namespace game
