#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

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
    void Disconnect(std::uint32_t peer) override;
    void Drop(std::uint32_t peer) override;
    std::size_t Unsent(std::uint32_t peer) const override;
    std::uint64_t PacketsSent() const override { return packetsSent; }
    void Flush() override;
    void Stop() override;

private:
    std::size_t maxPeers;
    _ENetHost* host = nullptr;
    std::uint16_t port = 0;
    std::uint32_t nextPeer = 1;
    struct Peer {
        _ENetPeer* peer = nullptr;
        MessageFraming framing;
    };
    void FlushPeer(Peer& peer);

    std::unordered_map<std::uint32_t, std::unique_ptr<Peer>> peers;  // looked up per message
    std::uint64_t packetsSent = 0;
};

}  // namespace engine
