/*
 * Runs libsodium's argon2id functions behind a counting gate: Hash and Verify each take a slot
 * with Acquire before the costly work and return it with Release, so callers beyond the configured
 * number wait their turn.
 */
#include "backend/service/PasswordHasher.hpp"

#include <sodium.h>

#include <stdexcept>

namespace backend {

PasswordHasher::PasswordHasher(unsigned long long opsLimit, std::size_t memLimit, int concurrent)
    : opsLimit(opsLimit), memLimit(memLimit), available(concurrent < 1 ? 1 : concurrent) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    if (opsLimit < crypto_pwhash_OPSLIMIT_MIN || memLimit < crypto_pwhash_MEMLIMIT_MIN)
        throw std::runtime_error("password hash limits are below argon2id's minimum");
}

void PasswordHasher::Acquire() {
    std::unique_lock lock(mutex);
    freed.wait(lock, [&] { return available > 0; });
    --available;
}

void PasswordHasher::Release() {
    {
        std::lock_guard lock(mutex);
        ++available;
    }
    freed.notify_one();
}

std::string PasswordHasher::Hash(std::string_view password) {
    char hash[crypto_pwhash_STRBYTES];
    Acquire();
    int result = crypto_pwhash_str_alg(hash, password.data(), password.size(), opsLimit, memLimit,
                                       crypto_pwhash_ALG_ARGON2ID13);
    Release();
    // The slot is already returned here, so a failed hash does not keep it.
    if (result != 0) throw std::runtime_error("out of memory while hashing a password");
    return hash;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
    Acquire();
    // The limits come from the stored hash, so hashes made under other settings still verify.
    bool ok = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    Release();
    return ok;
}

}  // namespace backend
