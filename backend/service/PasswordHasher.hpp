#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace backend {

// argon2id password hashes (libsodium's encoded form, which carries its own salt and limits).
// Hashing is memory-hard, so only a few run at once.
class PasswordHasher {
public:
    PasswordHasher(unsigned long long opsLimit, std::size_t memLimit, int concurrent);

    std::string Hash(std::string_view password);
    bool Verify(const std::string& hash, std::string_view password);

private:
    void Acquire();
    void Release();

    unsigned long long opsLimit;
    std::size_t memLimit;
    std::mutex mutex;
    std::condition_variable freed;
    int available;
};

}  // namespace backend
