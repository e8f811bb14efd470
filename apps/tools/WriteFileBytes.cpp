#include "apps/tools/WriteFileBytes.hpp"

#include <fstream>
#include <stdexcept>

namespace game {

void WriteFileBytes(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace game
