#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Packs the messages of one channel into packets of at most `packetBytes`. Each message travels
// as its length (7 bits a byte, low bits first) followed by its bytes. A reliable channel is one
// ordered stream, cut at the packet size wherever that falls; an unreliable one keeps each
// message whole inside one packet (a message larger than a packet goes alone, and the transport
// fragments it). The buffers are kept between flushes, so steady traffic allocates nothing.
class MessagePacker {
public:
    MessagePacker(std::size_t packetBytes, bool splitMessages)
        : packetBytes(packetBytes), split(splitMessages) {}

    void Add(std::span<const std::uint8_t> message);
    // Writes the message as Add stores it (its length, then its bytes) into `framed`, so that
    // a message sent to many peers is framed once and each packer takes it with AddFramed.
    static void Frame(std::span<const std::uint8_t> message, std::vector<std::uint8_t>& framed);
    // Adds a message framed by Frame.
    void AddFramed(std::span<const std::uint8_t> framed) {
        if (!split && stream.size() > packetStart &&
            stream.size() - packetStart + framed.size() > packetBytes) {
            cuts.push_back(stream.size());
            packetStart = stream.size();
        }
        stream.insert(stream.end(), framed.begin(), framed.end());
    }
    bool Empty() const { return stream.empty(); }
    std::size_t Pending() const { return stream.size(); }

    // Hands every packet to `send` in order, then empties the packer.
    template <class Send>
    void Flush(Send&& send) {
        if (stream.empty()) return;
        const std::span<const std::uint8_t> all(stream);
        if (split) {
            for (std::size_t at = 0; at < all.size(); at += packetBytes)
                send(all.subspan(at, std::min(packetBytes, all.size() - at)));
        } else {
            std::size_t start = 0;
            for (std::size_t cut : cuts) {
                send(all.subspan(start, cut - start));
                start = cut;
            }
            send(all.subspan(start));
        }
        stream.clear();
        cuts.clear();
        packetStart = 0;
    }

private:
    std::size_t packetBytes;
    bool split;
    std::vector<std::uint8_t> stream;
    std::vector<std::size_t> cuts;  // whole messages: where each packet after the first starts
    std::size_t packetStart = 0;
};

}  // namespace engine
