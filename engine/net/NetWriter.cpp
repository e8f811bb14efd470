/*
 * Encodes values at the end of a reusable buffer, where storage may be longer than the message and
 * size marks the message's end. Writes claim their bytes through Extend, which calls Grow when
 * room runs out. A text or count over its limit adds no bytes and records a failure, but later
 * writes still append, so the sender has to check Failed().
 */
#include "engine/net/NetWriter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/net/NetLimits.hpp"

namespace engine {

void NetWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void NetWriter::WriteText(const NetText& value) {
    if (!value) {
        std::uint8_t* const length = Extend(2);
        length[0] = 0;
        length[1] = 0;
        return;
    }
    WriteText(std::string_view(*value));
}

void NetWriter::WriteText(std::string_view value) {
    if (value.size() > kMaxTextBytes) {
        Fail("text of " + std::to_string(value.size()) + " bytes is longer than " +
             std::to_string(kMaxTextBytes));
        return;
    }
    // The limit of 65,534 keeps size + 1 within 16 bits; "hi" goes out as 03 00 68 69.
    const auto length = static_cast<std::uint16_t>(value.size() + 1);
    std::uint8_t* const out = Extend(2 + value.size());
    out[0] = static_cast<std::uint8_t>(length & 0xff);
    out[1] = static_cast<std::uint8_t>(length >> 8);
    if (!value.empty()) std::memcpy(out + 2, value.data(), value.size());
}

void NetWriter::WriteVector(const Vec3& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void NetWriter::WriteRotation(const Quat& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
    WriteFloat(value.w);
}

void NetWriter::WriteCount(std::optional<std::size_t> count) {
    if (!count) {
        WriteInt32(-1);
        return;
    }
    if (*count > kMaxListElements) {
        Fail("list of " + std::to_string(*count) + " elements is longer than " +
             std::to_string(kMaxListElements));
        return;
    }
    WriteInt32(static_cast<std::int32_t>(*count));
}

void NetWriter::WriteBytes(std::span<const std::uint8_t> data) {
    // The span must not point into this writer, as Extend may move the storage.
    if (!data.empty()) std::memcpy(Extend(data.size()), data.data(), data.size());
}

std::vector<std::uint8_t> NetWriter::Take() {
    // Cuts off the spare room, so the returned vector holds just the message.
    storage.resize(size);
    size = 0;
    return std::move(storage);
}

// With 64 bytes of storage, 60 used and 200 wanted, doubling gives only 128, so 260 is taken.
void NetWriter::Grow(std::size_t count) {
    // At least doubles, as a vector's own growth does.
    storage.resize(std::max({storage.size() * 2, size + count, std::size_t(64)}));
}

void NetWriter::Fail(std::string reason) {
    if (failed) return;
    failed = true;
    error = std::move(reason);
}

}  // namespace engine
