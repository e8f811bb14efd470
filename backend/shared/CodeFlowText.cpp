/*
 * Makes the random and hashed texts of the sign-in code flow with libsodium, each passed through
 * Base64Url so it can travel in a URL unescaped.
 */
#include "backend/shared/CodeFlowText.hpp"

#include <sodium.h>

#include <vector>

#include "backend/shared/Base64Url.hpp"

namespace backend {

std::string CodeFlowText::Random(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return Base64Url::Encode({reinterpret_cast<const char*>(buffer.data()), buffer.size()});
}

std::string CodeFlowText::Sha256Url(const std::string& text) {
    // SHA-256 gives 32 bytes, so the result is 43 characters long.
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return Base64Url::Encode({reinterpret_cast<const char*>(hash), sizeof hash});
}

}  // namespace backend
