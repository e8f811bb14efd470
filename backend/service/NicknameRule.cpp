/*
 * Decodes UTF-8 by hand, one code point at a time, and stops at the first malformed sequence or
 * control character, counting the length in UTF-16 units on the way. IndexKey encodes the raw
 * bytes and does no validation of its own.
 */
#include "backend/service/NicknameRule.hpp"

#include "backend/shared/Base64Url.hpp"

namespace backend {

bool NicknameRule::IsValid(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size()) return false;
        // Keeps the lead byte's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F, so 0xE2
        // gives 0x02.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kLeast[length] || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF)
            return false;
        if (point < 0x20 || (point >= 0x7F && point < 0xA0)) return false;
        units += point >= 0x10000 ? 2 : 1;
        i += length;
    }
    // Six characters outside the basic plane make 12 units and pass, a seventh makes 14 and fails;
    // empty text fails with 0.
    return units >= 1 && units <= kMaxUtf16Units;
}

std::string NicknameRule::IndexKey(std::string_view nickname) {
    return Base64Url::Encode(nickname);
}

}  // namespace backend
