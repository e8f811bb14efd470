/*
 * Converts a JSON integer or its decimal text to an int, giving no value when the input is not
 * exactly that.
 */
#include "game/accounts/RecordNumber.hpp"

#include <charconv>
#include <limits>

namespace game {

std::optional<int> RecordNumber(const nlohmann::json& value) {
    long long number = 0;
    if (value.is_number_integer()) {
        number = value.get<long long>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The number must fill the whole text: "12a" stops early and is refused, and from_chars
        // does not accept "+5" or " 5".
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // 2147483648 fits long long but not int, so it is refused here instead of wrapping.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace game
