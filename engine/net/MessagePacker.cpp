/*
 * Puts a length prefix before each message and, when messages must stay whole, notes where the
 * stream has to start a new packet.
 */
#include "engine/net/MessagePacker.hpp"

namespace engine {

namespace {
// The length of a message, 7 bits a byte, low bits first; returns the bytes written.
std::size_t WriteLength(std::size_t length, std::uint8_t (&header)[10]) {
    std::size_t headerBytes = 0;
    // The body runs at least once, so an empty message still gets its length byte, 0. A length of
    // 300 becomes 0xAC 0x02.
    do {
        const auto low = static_cast<std::uint8_t>(length & 0x7f);
        length >>= 7;
        header[headerBytes++] = length ? (low | 0x80) : low;
    } while (length);
    return headerBytes;
}
}  // namespace

void MessagePacker::Add(std::span<const std::uint8_t> message) {
    std::uint8_t header[10];
    const std::size_t headerBytes = WriteLength(message.size(), header);
    // A packet still empty is not cut, so an oversized message leaves no empty packet before it.
    if (!split && stream.size() > packetStart &&
        stream.size() - packetStart + headerBytes + message.size() > packetBytes) {
        cuts.push_back(stream.size());
        packetStart = stream.size();
    }
    stream.insert(stream.end(), header, header + headerBytes);
    stream.insert(stream.end(), message.begin(), message.end());
}

void MessagePacker::Frame(std::span<const std::uint8_t> message,
                          std::vector<std::uint8_t>& framed) {
    std::uint8_t header[10];
    const std::size_t headerBytes = WriteLength(message.size(), header);
    framed.assign(header, header + headerBytes);
    framed.insert(framed.end(), message.begin(), message.end());
}

}  // namespace engine
