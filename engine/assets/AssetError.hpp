#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A data file that cannot be used: the message names the file and the field.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
