#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace game {

// A backend record's integer as every reader takes it: a JSON number or its decimal text
// ("1000" and 1000 alike), in the signed 32-bit range.
std::optional<int> RecordNumber(const nlohmann::json& value);

}  // namespace game
