/*
 * Gives a test a server and a client transport behind their base interfaces, so the same test body
 * can run in memory or over ENet. Memory() and Enet() build a pair that is not yet connected. Once
 * the server listens, Connect polls both ends until each reports an event, and later Poll calls
 * collect messages into lists the caller owns.
 */
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/EnetServerTransport.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"

namespace engine::test {

using Bytes = std::vector<std::uint8_t>;

// Both directions of one frame's messages through a pair of real transports.
struct TransportPair {
    std::unique_ptr<ServerTransport> server;
    std::unique_ptr<ClientTransport> client;
    bool enet = false;
    std::shared_ptr<MemoryNetwork> network;  // the memory transports'

    void Poll(TransportEvents& atServer, TransportEvents& atClient) {
        Poll(*client, atServer, atClient);
    }
    void Poll(ClientTransport& to, TransportEvents& atServer, TransportEvents& atClient) {
        server->Poll(atServer);
        to.Poll(atClient);
        // ENet traffic crosses a real socket, so each round leaves 2 ms for packets to arrive. The
        // memory pair skips the pause.
        if (enet) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Another client of the same kind.
    std::unique_ptr<ClientTransport> Another() const {
        // An ENet client finds the server by address and port alone, while a memory client has to
        // share this pair's `network` object.
        if (enet) return std::make_unique<EnetClientTransport>();
        return std::make_unique<MemoryClientTransport>(network);
    }
    // Connects `to` to the listening server: the peer's id there, 0 when it does not connect.
    std::uint32_t Connect(ClientTransport& to) {
        std::string error;
        if (!to.Connect("127.0.0.1", server->Port(), error)) return 0;
        TransportEvents atServer, atClient;
        // Ends as soon as both sides have an event, or after 2000 rounds. With ENet's 2 ms pause
        // that is at least 4 seconds before giving up.
        for (int i = 0; i < 2000 && (atServer.empty() || atClient.empty()); ++i)
            Poll(to, atServer, atClient);
        // Only the server's first event decides the result. Both lists are local, so events
        // gathered while connecting never reach the caller.
        if (atServer.empty() || atServer[0].type != TransportEvent::Type::Connected) return 0;
        return atServer[0].peer;
    }
};

inline TransportPair Memory() {
    auto network = std::make_shared<MemoryNetwork>();
    return {std::make_unique<MemoryServerTransport>(network),
            std::make_unique<MemoryClientTransport>(network), false, network};
}

inline TransportPair Enet() {
    // `network` stays null here, and Another() reads it only when `enet` is false.
    return {std::make_unique<EnetServerTransport>(), std::make_unique<EnetClientTransport>(), true};
}

// Keeps the order of the events and leaves out other channels and events that are not data.
inline std::vector<Bytes> DataOf(const TransportEvents& events, Channel channel) {
    std::vector<Bytes> data;
    for (const TransportEvent& e : events)
        if (e.type == TransportEvent::Type::Data && e.channel == channel) data.push_back(e.data);
    return data;
}

}  // namespace engine::test
