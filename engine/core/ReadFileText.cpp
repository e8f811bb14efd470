/*
 * Reads a file through a binary stream, so line endings stay untouched; an empty file gives an
 * empty string, not nullopt.
 */
#include "engine/core/ReadFileText.hpp"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace engine
