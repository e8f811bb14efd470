#pragma once

#include <chrono>
#include <string>

namespace backend {

// What a valid session token says: the signed-in account and its display name (the nickname).
struct VerifiedSession {
    std::string accountId;
    std::string nickname;
    std::chrono::system_clock::time_point expiresAt;
};

}  // namespace backend
