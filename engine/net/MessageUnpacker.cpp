/*
 * Collects packets in one buffer and reads length-prefixed messages from `offset` on. Next moves
 * `offset` only past a whole message, so an unfinished one is read again from its prefix after the
 * next Append.
 */
#include "engine/net/MessageUnpacker.hpp"

namespace engine {

namespace {
constexpr int kLongestLength = 5;  // bytes of a length prefix
}

void MessageUnpacker::Append(std::span<const std::uint8_t> packet) {
    if (broken) return;
    // Only the unfinished tail moves; a long message keeps its place once it is at the front.
    if (offset > 0) {
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
        offset = 0;
    }
    buffer.insert(buffer.end(), packet.begin(), packet.end());
}

std::optional<std::span<const std::uint8_t>> MessageUnpacker::Next() {
    if (broken) return std::nullopt;
    std::size_t length = 0, at = offset;
    for (int shift = 0;; shift += 7) {
        if (at == buffer.size()) return std::nullopt;
        // Five bytes carry 35 bits; the framing breaks only once a sixth byte has arrived.
        if (shift == 7 * kLongestLength) {
            broken = true;
            return std::nullopt;
        }
        const std::uint8_t byte = buffer[at++];
        length |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) break;
    }
    if (length > maxMessageBytes) {
        broken = true;
        return std::nullopt;
    }
    // `at` never passes the buffer's end, so this subtraction cannot wrap.
    if (buffer.size() - at < length) return std::nullopt;
    offset = at + length;
    return std::span<const std::uint8_t>(buffer.data() + at, length);
}

void MessageUnpacker::Reset() {
    buffer.clear();
    offset = 0;
    broken = false;
}

}  // namespace engine
