/*
 * Converts bytes to unpadded URL-safe Base64 and back through libsodium.
 */
#include "backend/shared/Base64Url.hpp"

#include <sodium.h>

namespace backend {

namespace {
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
}

std::string Base64Url::Encode(std::string_view bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kVariant);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::optional<std::string> Base64Url::Decode(std::string_view text) {
    // Four characters carry three bytes, and the extra byte covers the rounding down.
    std::string bytes(text.size() * 3 / 4 + 1, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium reports where it stopped instead of failing on a foreign
    // character, so text not consumed to its end is refused here.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end, kVariant) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

}  // namespace backend
