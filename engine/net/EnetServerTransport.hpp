#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/net/ServerTransport.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

// A server transport on libenet: channel 0 reliable and ordered, channel 1 unreliable
// (sequenced: an older pose never overtakes a newer one).
class EnetServerTransport : public ServerTransport {
public:
    explicit EnetServerTransport(std::size_t maxPeers = 256);
    ~EnetServerTransport() override;

    bool Listen(const std::string& address, std::uint16_t port, std::string& error) override;
    std::uint16_t Port() const override { return port; }
    void Poll(std::vector<TransportEvent>& events) override;
    void Send(std::uint32_t peer, Channel channel, std::span<const std::uint8_t> data) override;
    void Disconnect(std::uint32_t peer) override;
    void Flush() override;
    void Stop() override;

private:
    std::size_t maxPeers;
    _ENetHost* host = nullptr;
    std::uint16_t port = 0;
    std::uint32_t nextPeer = 1;
    std::map<std::uint32_t, _ENetPeer*> peers;
};

}  // namespace engine
