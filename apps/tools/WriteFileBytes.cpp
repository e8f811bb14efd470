/*
 * Writes the bytes to a sibling file, closes it and only then renames it over the target, deleting
 * the sibling when either step fails.
 */
#include "apps/tools/WriteFileBytes.hpp"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace game {

void WriteFileBytes(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing flushes the buffer, so a full disk shows up in the test below and not after the
        // rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + file.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot replace " + file.string());
    }
}

}  // namespace game
