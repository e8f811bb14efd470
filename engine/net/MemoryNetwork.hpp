#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/net/Channel.hpp"
#include "engine/net/TransportEvent.hpp"

namespace engine {

// The wire between in-memory transports of one process: listeners by address and port,
// links between a client and a server, and one inbox per endpoint. Delivery is deterministic:
// reliable data arrives in order at the next poll; unreliable data may be delayed by a fixed
// latency and dropped with a seeded probability. Time is whatever the owner last set (the test
// cluster sets its simulated clock).
class MemoryNetwork {
public:
    struct Options {
        double unreliableLatency = 0;  // seconds
        double unreliableLoss = 0;     // 0..1
        std::uint64_t seed = 1;
    };

    MemoryNetwork() = default;
    explicit MemoryNetwork(Options options) : options(options), random(options.seed) {}

    void SetTime(double seconds) { now = seconds; }

    // Endpoints (used by the memory transports).
    std::uint32_t OpenEndpoint();
    void CloseEndpoint(std::uint32_t endpoint);
    bool Listen(std::uint32_t endpoint, const std::string& address, std::uint16_t& port,
                std::string& error);
    void StopListening(std::uint32_t endpoint);
    // `from` is the address the server sees the client connect from.
    void Connect(std::uint32_t client, const std::string& address, std::uint16_t port,
                 const std::string& from);
    void SendToServer(std::uint32_t client, Channel channel, std::span<const std::uint8_t> data);
    void SendToClient(std::uint32_t server, std::uint32_t peer, Channel channel,
                      std::span<const std::uint8_t> data);
    void DisconnectClient(std::uint32_t client);
    // `discard`: what the client has not polled yet is lost.
    void DisconnectPeer(std::uint32_t server, std::uint32_t peer, bool discard = false);
    // Reliable bytes sent to the peer that its client has not polled yet.
    std::size_t Undelivered(std::uint32_t server, std::uint32_t peer) const;
    void Poll(std::uint32_t endpoint, std::vector<TransportEvent>& events);

private:
    struct Pending {
        std::uint32_t link = 0;
        TransportEvent event;
        bool counted = false;  // in its link's undelivered bytes
    };
    struct Link {
        std::uint32_t server = 0, client = 0, peer = 0;
        std::size_t undelivered = 0;
    };
    struct Endpoint {
        std::map<std::pair<double, std::uint64_t>, Pending> inbox;
        std::string listenKey;  // "address:port" while listening
        std::uint32_t nextPeer = 1;
        std::map<std::uint32_t, std::uint32_t> peerLinks;  // server: peer -> link
        std::uint32_t clientLink = 0;                      // client: its link
    };

    // Data over a link, as the channel carries it: unreliable data may be lost or late.
    void Carry(std::uint32_t to, std::uint32_t link, std::uint32_t peer, Channel channel,
               std::span<const std::uint8_t> data);
    void Deliver(std::uint32_t to, std::uint32_t link, TransportEvent event, double delay);
    void Close(std::uint32_t link, std::uint32_t notify, bool discard = false);
    Endpoint* Find(std::uint32_t endpoint);

    Options options;
    Random random;
    double now = 0;
    std::uint64_t sequence = 0;
    std::uint32_t nextEndpoint = 1;
    std::uint32_t nextLink = 1;
    std::uint16_t nextFreePort = 40000;
    std::map<std::uint32_t, Endpoint> endpoints;
    std::map<std::uint32_t, Link> links;
    std::map<std::string, std::uint32_t> listeners;
};

}  // namespace engine
