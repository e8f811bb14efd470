#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/MessageFraming.hpp"
#include "engine/net/ServerTransport.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

// A server transport on libenet: channel 0 reliable and ordered, channel 1 unreliable
// (sequenced: an older pose never overtakes a newer one). A frame's messages to a peer travel
// as one ENet packet per channel (more at the MTU).
class EnetServerTransport : public ServerTransport {
public:
    explicit EnetServerTransport(std::size_t maxPeers = 256);
    ~EnetServerTransport() override;

    bool Listen(const std::string& address, std::uint16_t port, std::string& error) override;
    std::uint16_t Port() const override { return port; }
    void Poll(TransportEvents& events) override;
    void Send(std::uint32_t peer, Channel channel, std::span<const std::uint8_t> data) override;
    void SendToMany(std::span<const std::uint32_t> peers, Channel channel,
                    std::span<const std::uint8_t> data) override;
    void Disconnect(std::uint32_t peer) override;
    void Drop(std::uint32_t peer) override;
    std::size_t Unsent(std::uint32_t peer) const override;
    void TakeGrown(std::vector<std::uint32_t>& peers) override;
    std::uint64_t PacketsSent() const override { return packetsSent; }
    void Flush() override;
    void Stop() override;

private:
    // One of the host's peer slots. A peer's id is its slot in the low bits and the slot's use
    // count above them, so that a message finds its peer without a search and an id kept after
    // its peer left matches nothing.
    struct Peer {
        _ENetPeer* peer = nullptr;
        std::uint32_t id = 0;  // 0: the slot is free
        std::uint32_t uses = 0;
        bool queued = false;  // on the flush list
        bool grown = false;   // on the grown list
        MessageFraming framing;
    };
    Peer* Find(std::uint32_t id);
    const Peer* Find(std::uint32_t id) const;
    Peer* Queued(std::uint32_t id);
    void FlushPeer(Peer& peer);
    void Forget(Peer& peer);

    std::size_t maxPeers;
    _ENetHost* host = nullptr;
    std::uint16_t port = 0;
    std::vector<Peer> slots;             // by the peer's place in the host
    std::vector<std::uint32_t> toFlush;  // slots given messages since the last flush
    std::vector<std::uint32_t> grown;    // ids given acknowledged data since TakeGrown
    std::vector<std::uint8_t> framed;    // the message SendToMany frames once
    std::uint64_t packetsSent = 0;
};

}  // namespace engine
