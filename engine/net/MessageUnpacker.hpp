#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Rejoins the messages a MessagePacker packed: packets are appended in the order they arrived,
// and each whole message is taken out in turn. A length over `maxMessageBytes` (or one that does
// not end within five bytes) breaks the framing for good.
class MessageUnpacker {
public:
    explicit MessageUnpacker(std::size_t maxMessageBytes) : maxMessageBytes(maxMessageBytes) {}

    void Append(std::span<const std::uint8_t> packet);
    // The next whole message, valid until the next Append; none when the rest has not arrived
    // yet or the framing is broken.
    std::optional<std::span<const std::uint8_t>> Next();
    bool Broken() const { return broken; }
    // Bytes of a message not yet whole.
    std::size_t Partial() const { return buffer.size() - offset; }
    void Reset();

private:
    std::size_t maxMessageBytes;
    std::vector<std::uint8_t> buffer;
    std::size_t offset = 0;
    bool broken = false;
};

}  // namespace engine
