#pragma once

#include <string>
#include <string_view>

namespace backend {

// What a nickname may be, and the key it is indexed under.
class NicknameRule {
public:
    static constexpr std::size_t kMaxUtf16Units = 12;

    // Well-formed UTF-8 of 1 to 12 UTF-16 units (a character outside the basic plane counts
    // two), with no control characters.
    static bool IsValid(std::string_view nickname);
    // A key that stands for exactly these bytes: nicknames that differ in any way, letter case
    // included, have different keys.
    static std::string IndexKey(std::string_view nickname);
};

}  // namespace backend
