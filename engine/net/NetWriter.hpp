#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/NetText.hpp"

namespace engine {

// Builds one message in the wire form: flags are one byte, numbers four bytes little-endian,
// texts a 16-bit length (byte count + 1, 0 = no text) and the bytes. A value over the limits
// fails the writer; a failed message is never sent.
class NetWriter {
public:
    void WriteByte(std::uint8_t value) { *Extend(1) = value; }
    void WriteFlag(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    void WriteUInt32(std::uint32_t value) {
        std::uint8_t* le = Extend(4);
        le[0] = static_cast<std::uint8_t>(value);
        le[1] = static_cast<std::uint8_t>(value >> 8);
        le[2] = static_cast<std::uint8_t>(value >> 16);
        le[3] = static_cast<std::uint8_t>(value >> 24);
    }
    void WriteFloat(float value);
    void WriteText(const NetText& value);
    void WriteText(std::string_view value);
    void WriteText(const std::string& value) { WriteText(std::string_view(value)); }
    void WriteText(const char* value) { WriteText(std::string_view(value)); }
    void WriteVector(const Vec3& value);
    void WriteRotation(const Quat& value);
    // The count of a list or array: -1 for none; over the limit fails the writer.
    void WriteCount(std::optional<std::size_t> count);
    void WriteBytes(std::span<const std::uint8_t> data);

    // Marks the message unsendable; the first reason is kept.
    void Fail(std::string reason);
    bool Failed() const { return failed; }
    const std::string& Error() const { return error; }

    // Empties the writer for another message, keeping its storage.
    void Clear() {
        size = 0;
        failed = false;
        error.clear();
    }
    // `count` more bytes at the end, for the caller to fill in the wire form.
    std::uint8_t* Extend(std::size_t count) {
        if (storage.size() - size < count) Grow(count);
        std::uint8_t* const at = storage.data() + size;
        size += count;
        return at;
    }
    // Gives back the last `count` bytes, which an Extend asked for and left unused.
    void Trim(std::size_t count) { size -= count; }
    // Room for `count` more bytes, so that a large message grows its buffer once.
    void Reserve(std::size_t count) {
        if (storage.size() - size < count) Grow(count);
    }

    std::span<const std::uint8_t> Bytes() const { return {storage.data(), size}; }
    std::vector<std::uint8_t> Take();
    std::size_t Size() const { return size; }

private:
    // Makes room for `count` more bytes.
    void Grow(std::size_t count);

    // The written bytes, then room: a cleared writer writes over its old bytes instead of
    // filling its room with zeros again for every message.
    std::vector<std::uint8_t> storage;
    std::size_t size = 0;
    bool failed = false;
    std::string error;
};

}  // namespace engine
