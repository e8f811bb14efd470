#include "engine/net/MessagePacker.hpp"

namespace engine {

void MessagePacker::Add(std::span<const std::uint8_t> message) {
    std::uint8_t header[10];
    std::size_t headerBytes = 0;
    std::size_t length = message.size();
    do {
        const auto low = static_cast<std::uint8_t>(length & 0x7f);
        length >>= 7;
        header[headerBytes++] = length ? (low | 0x80) : low;
    } while (length);
    if (!split && stream.size() > packetStart &&
        stream.size() - packetStart + headerBytes + message.size() > packetBytes) {
        cuts.push_back(stream.size());
        packetStart = stream.size();
    }
    stream.insert(stream.end(), header, header + headerBytes);
    stream.insert(stream.end(), message.begin(), message.end());
}

}  // namespace engine
