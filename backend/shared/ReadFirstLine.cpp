/*
 * Reads one line and trims its end; an empty file gives an empty text, not none.
 */
#include "backend/shared/ReadFirstLine.hpp"

#include <fstream>

namespace backend {

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace backend
