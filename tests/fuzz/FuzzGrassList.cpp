// The grass list reader on arbitrary bytes: refused with a table error or read, and whatever is
// read writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "game/terrain/GrassList.hpp"
#include "game/world/tables/TableError.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<game::GrassData> clumps;
    try {
        clumps = game::GrassList::Parse(std::span<const std::uint8_t>(data, size), "fuzz");
    } catch (const game::TableError&) {
        return 0;
    }
    // Files with other scales read fine but store in the shipped scales: compare a re-read.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = game::GrassList::Serialize(clumps);
    } catch (const std::out_of_range&) {
        return 0;  // positions the shipped scales cannot hold
    }
    if (game::GrassList::Serialize(game::GrassList::Parse(bytes, "again")) != bytes) std::abort();
    return 0;
}
