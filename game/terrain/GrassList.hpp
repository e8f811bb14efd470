#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/terrain/GrassData.hpp"

namespace game {

// The world's grass clumps in their compact file, data/map/grass.fhg (little-endian):
// "FHGR", u16 version 1, u16 record size 8, u32 count, f32 position scale, f32 height offset,
// f32 height scale, then per clump u16 x, u16 z, u16 height and u16 yaw (in 1/65536 turns),
// with x = scale × stored x and height = offset + height scale × stored height. Clumps stand
// upright, so the yaw is their whole rotation.
class GrassList {
public:
    static constexpr const char* File = "grass.fhg";
    static constexpr float PositionScale = 1.0f / 8.0f;
    static constexpr float HeightOffset = -64.0f;
    static constexpr float HeightScale = 1.0f / 128.0f;
    static constexpr std::uint32_t MaxCount = 1u << 24;

    // Reads and checks the file; throws TableError naming the file and the field.
    static std::vector<GrassData> Load(const std::filesystem::path& file);
    static std::vector<GrassData> Parse(std::span<const std::uint8_t> bytes,
                                        const std::string& name);
    // The nearest representable form of each clump (positions outside the stored range are
    // refused with std::out_of_range); a stored list reads back unchanged.
    static std::vector<std::uint8_t> Serialize(const std::vector<GrassData>& clumps);
    // The clump as it reads back from the file.
    static GrassData Quantised(const GrassData& clump);
};

}  // namespace game
