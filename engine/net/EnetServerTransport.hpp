#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/EnetNetworkThread.hpp"
#include "engine/net/OutgoingBatch.hpp"
#include "engine/net/ServerTransport.hpp"

struct _ENetHost;

namespace engine {

// A server transport on libenet: channel 0 reliable and ordered, channel 1 unreliable
// (sequenced: an older pose never overtakes a newer one). A frame's messages to a peer travel
// as one ENet packet per channel (more at the MTU). Once listening, the host is served by its
// own network thread (EnetNetworkThread); the calls here, made on the game thread, queue sends
// and closes for it and take what it received.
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
    std::uint64_t PacketsSent() const override;
    void Flush() override;
    void Stop() override;

private:
    // What the game thread knows of one of the host's peer slots.
    struct Peer {
        std::uint32_t id = 0;      // 0: no peer the game thread knows of
        std::uint64_t handed = 0;  // reliable bytes handed to the network thread for it
        std::uint32_t grows = 0;   // the network thread's count when last taken
        bool grown = false;        // handed reliable data since TakeGrown
    };
    Peer* Find(std::uint32_t id);
    const Peer* Find(std::uint32_t id) const;
    // Takes the network thread's events from `first` on: the peer list follows them, and what
    // comes from a peer closed here meanwhile is left out.
    void Track(TransportEvents& events, std::size_t first);
    void TakeFigures();

    std::size_t maxPeers;
    _ENetHost* host = nullptr;
    std::uint16_t port = 0;
    std::vector<Peer> slots;               // by the peer's place in the host
    std::unique_ptr<OutgoingBatch> batch;  // sends and closes since the last handover
    std::unique_ptr<EnetNetworkThread> network;
    std::vector<EnetNetworkThread::PeerFigures> figures;  // as last taken, by slot
    std::vector<std::uint8_t> framed;                     // the message SendToMany frames once
};

}  // namespace engine
