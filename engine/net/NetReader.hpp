#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/Math.hpp"
#include "engine/net/NetText.hpp"

namespace engine {

// Reads one message in the wire form. Running out of bytes or meeting a count over the limits
// fails the reader: from then on every read gives a default value and Failed() is true, so a
// decoder reads its fields straight through and the caller checks once at the end (a failed
// message is dropped and its call never carried out).
class NetReader {
public:
    explicit NetReader(std::span<const std::uint8_t> data) : data(data) {}

    std::uint8_t ReadByte() { return Need(1) ? data[position++] : 0; }
    // Anything but 0 reads as true, as a one-byte boolean does.
    bool ReadFlag() { return ReadByte() != 0; }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadUInt32() {
        if (!Need(4)) return 0;
        const std::uint8_t* le = data.data() + position;
        position += 4;
        return le[0] | std::uint32_t(le[1]) << 8 | std::uint32_t(le[2]) << 16 |
               std::uint32_t(le[3]) << 24;
    }
    float ReadFloat();
    NetText ReadText();
    // The next `count` bytes, read as a block; null (and the reader failed) when fewer are left.
    const std::uint8_t* Take(std::size_t count) {
        if (!Need(count)) return nullptr;
        const std::uint8_t* block = data.data() + position;
        position += count;
        return block;
    }
    Vec3 ReadVector();
    Quat ReadRotation();
    // The count of a list or array: nullopt for none (a negative count). The count is checked
    // against the limit and against the bytes left, given the smallest size of one element,
    // before anyone allocates.
    std::optional<std::size_t> ReadCount(std::size_t minElementBytes);

    void Fail() { failed = true; }
    bool Failed() const { return failed; }
    std::size_t Remaining() const { return failed ? 0 : data.size() - position; }
    bool AtEnd() const { return Remaining() == 0; }

private:
    bool Need(std::size_t count) {
        if (failed || data.size() - position < count) {
            failed = true;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> data;
    std::size_t position = 0;
    bool failed = false;
};

}  // namespace engine
