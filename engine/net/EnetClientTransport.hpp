/*
 * Holds the state of one client connection over libenet: the host with its socket, the one peer,
 * and the framing that gathers messages until a flush. ENet's structs are only declared here,
 * which keeps its headers out of the files that include this one.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/ClientTransport.hpp"
#include "engine/net/MessageFraming.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

// A client transport on libenet, with the server transport's channels and packets.
class EnetClientTransport : public ClientTransport {
public:
    EnetClientTransport();
    ~EnetClientTransport() override;

    bool Connect(const std::string& address, std::uint16_t port, std::string& error) override;
    void Poll(TransportEvents& events) override;
    void Send(Channel channel, std::span<const std::uint8_t> data) override;
    void Disconnect() override;
    void Flush() override;

private:
    void FlushFraming();

    _ENetHost* host = nullptr;
    // Belongs to host and is never freed on its own; null when there is no connection.
    _ENetPeer* peer = nullptr;
    bool connected = false;
    std::string target;
    MessageFraming framing;
};

}  // namespace engine
