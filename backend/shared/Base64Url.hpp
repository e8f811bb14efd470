#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// URL-safe base64 without padding, the encoding of token parts and key files.
class Base64Url {
public:
    static std::string Encode(std::string_view bytes);
    // Empty when the text is not canonical URL-safe base64.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace backend
