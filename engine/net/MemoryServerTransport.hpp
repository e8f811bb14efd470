/*
 * Declares a server whose calls queue messages per peer and whose Flush passes them to a shared
 * in-process network. Everything runs in the caller's thread, with no thread or lock of its own,
 * and received packets wait in the network until Poll.
 */
#pragma once

#include <map>
#include <memory>
#include <set>

#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MessageFraming.hpp"
#include "engine/net/ServerTransport.hpp"

namespace engine {

// A server transport on a MemoryNetwork (tests and the test cluster), with the packets of the
// ENet transport.
class MemoryServerTransport : public ServerTransport {
public:
    explicit MemoryServerTransport(std::shared_ptr<MemoryNetwork> network);
    ~MemoryServerTransport() override;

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
    void FlushPeer(std::uint32_t peer, MessageFraming& framing);

    // Declared before `endpoint`, because members are initialized in this order and the endpoint
    // is opened through the network.
    std::shared_ptr<MemoryNetwork> network;
    std::uint32_t endpoint;
    // 0 until Listen, which leaves the port actually bound here.
    std::uint16_t port = 0;
    // Holds the connected peers; erasing an entry also throws away its unsent messages.
    std::map<std::uint32_t, MessageFraming> peers;
    std::vector<TransportEvent> packets;
    std::set<std::uint32_t> grown;  // peers given reliable packets since TakeGrown
    // Scratch space for SendToMany, kept between calls.
    std::vector<std::uint8_t> framed;
    std::uint64_t packetsSent = 0;
};

}  // namespace engine
