/*
 * Decodes floats, texts, vectors, rotations and counts through the shared position and failed
 * flag, moving position only after Need has found enough bytes.
 */
#include "engine/net/NetReader.hpp"

#include <bit>
#include <string>

#include "engine/net/NetLimits.hpp"

namespace engine {

float NetReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

NetText NetReader::ReadText() {
    if (!Need(2)) return std::nullopt;
    const std::size_t length = data[position] | (std::size_t(data[position + 1]) << 8);
    position += 2;
    // Absent, not an error; a message that ends early also gives nullopt, and only Failed() tells
    // the two apart.
    if (length == 0) return std::nullopt;
    const std::size_t count = length - 1;  // at most 65,534 by construction
    // Bytes 03 00 68 69 give length 3, so count 2 and the text "hi".
    if (!Need(count)) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(data.data() + position), count);
    position += count;
    return text;
}

Vec3 NetReader::ReadVector() {
    const float x = ReadFloat();
    const float y = ReadFloat();
    const float z = ReadFloat();
    return Vec3(x, y, z);
}

Quat NetReader::ReadRotation() {
    const float x = ReadFloat();
    const float y = ReadFloat();
    const float z = ReadFloat();
    const float w = ReadFloat();
    // The wire carries w last, while the constructor takes it first.
    return Quat(w, x, y, z);
}

std::optional<std::size_t> NetReader::ReadCount(std::size_t minElementBytes) {
    const std::int32_t count = ReadInt32();
    if (failed || count < 0) return std::nullopt;
    const auto n = static_cast<std::size_t>(count);
    // With 12-byte elements and 59 bytes left, a count of 5 needs 60 and fails.
    if (n > kMaxListElements || n * minElementBytes > Remaining()) {
        failed = true;
        return std::nullopt;
    }
    return n;
}

}  // namespace engine
