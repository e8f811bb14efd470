#include "engine/net/NetWriter.hpp"

#include <bit>

#include "engine/net/NetLimits.hpp"

namespace engine {

void NetWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void NetWriter::WriteText(const NetText& value) {
    if (!value) {
        bytes.push_back(0);
        bytes.push_back(0);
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
    const auto length = static_cast<std::uint16_t>(value.size() + 1);
    bytes.push_back(length & 0xff);
    bytes.push_back(length >> 8);
    bytes.insert(bytes.end(), value.begin(), value.end());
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
    bytes.insert(bytes.end(), data.begin(), data.end());
}

void NetWriter::Fail(std::string reason) {
    if (failed) return;
    failed = true;
    error = std::move(reason);
}

}  // namespace engine
