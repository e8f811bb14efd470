#pragma once

#include <cstddef>
#include <string>

namespace backend {

// The texts both ends of the sign-in code flow make: random values, and the verifier's
// challenge.
struct CodeFlowText {
    // `bytes` random bytes, base64url without padding.
    static std::string Random(std::size_t bytes);
    // SHA-256 of `text`, base64url without padding (the S256 code challenge).
    static std::string Sha256Url(const std::string& text);
};

}  // namespace backend
