#pragma once

#include <chrono>
#include <cstddef>

namespace backend {

struct AuthSettings {
    std::chrono::seconds refreshLifetime{30 * 24 * 3600};
    // A used refresh token is taken once more within this time (its answer may have been lost).
    std::chrono::seconds refreshGrace{30};
    unsigned long long passwordOpsLimit = 2;           // argon2id interactive
    std::size_t passwordMemLimit = 64u * 1024 * 1024;  // argon2id interactive
    int concurrentHashes = 4;
    // Every sign-in and sign-up from one address; failed sign-ins to one account from one address.
    int signInAttemptsPerAddress = 30;
    int signInFailuresPerAccount = 10;
    std::chrono::seconds signInWindow{300};
};

}  // namespace backend
