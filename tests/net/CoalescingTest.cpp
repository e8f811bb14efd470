#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/EnetServerTransport.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/MessageFraming.hpp"

namespace engine::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Messages of the given sizes, each filled with its own number so that a mix-up shows.
std::vector<Bytes> Messages(std::initializer_list<std::size_t> sizes, int repeat) {
    std::vector<Bytes> messages;
    for (int r = 0; r < repeat; ++r)
        for (std::size_t size : sizes) {
            Bytes message(size);
            for (std::size_t i = 0; i < size; ++i)
                message[i] = static_cast<std::uint8_t>(messages.size() * 7 + i);
            messages.push_back(std::move(message));
        }
    return messages;
}

std::size_t Framed(const std::vector<Bytes>& messages) {
    std::size_t total = 0;
    for (const Bytes& m : messages)
        total += m.size() + (m.size() < 128 ? 1 : m.size() < 16384 ? 2 : 3);
    return total;
}

TEST(Coalescing, AReliableStreamIsCutAtThePacketSizeAndRejoinedInOrder) {
    const auto messages = Messages({1, 37, 0, 1371, 1372, 1373, 5000, 200}, 3);
    MessagePacker packer(kPacketBytes, true);
    for (const Bytes& m : messages) packer.Add(m);
    std::vector<Bytes> packets;
    packer.Flush(
        [&](std::span<const std::uint8_t> p) { packets.emplace_back(p.begin(), p.end()); });
    EXPECT_EQ(packets.size(), (Framed(messages) + kPacketBytes - 1) / kPacketBytes);
    for (std::size_t i = 0; i + 1 < packets.size(); ++i) EXPECT_EQ(packets[i].size(), kPacketBytes);

    MessageUnpacker unpacker(kMaxMessageBytes);
    std::vector<Bytes> joined;
    for (const Bytes& packet : packets) {
        unpacker.Append(packet);
        while (auto m = unpacker.Next()) joined.emplace_back(m->begin(), m->end());
    }
    EXPECT_EQ(joined, messages);
    EXPECT_EQ(unpacker.Partial(), 0u);
    EXPECT_TRUE(packer.Empty());
}

TEST(Coalescing, UnreliablePacketsHoldWholeMessagesOnly) {
    const auto messages = Messages({37, 600, 700, 3000, 10}, 2);
    MessagePacker packer(kPacketBytes, false);
    for (const Bytes& m : messages) packer.Add(m);
    std::vector<Bytes> joined;
    int packets = 0;
    packer.Flush([&](std::span<const std::uint8_t> packet) {
        ++packets;
        MessageUnpacker unpacker(kMaxMessageBytes);
        unpacker.Append(packet);
        while (auto m = unpacker.Next()) joined.emplace_back(m->begin(), m->end());
        EXPECT_EQ(unpacker.Partial(), 0u);
        // Only a message larger than a packet makes one larger.
        if (packet.size() > kPacketBytes) EXPECT_GT(packet.size(), 3000u);
    });
    EXPECT_EQ(joined, messages);
    // 37 600 700 | 3000 | 10 37 600 700 | 3000 | 10
    EXPECT_EQ(packets, 5);
}

TEST(Coalescing, ALengthBeyondTheLimitBreaksTheFraming) {
    for (const Bytes& packet :
         {Bytes{0x81, 0x80, 0x80, 0x80, 0x80, 0x01}, Bytes{0xff, 0xff, 0x7f}}) {
        MessageUnpacker unpacker(1000);
        unpacker.Append(packet);
        EXPECT_FALSE(unpacker.Next());
        EXPECT_TRUE(unpacker.Broken());
    }
    MessageUnpacker waiting(1000);
    waiting.Append(Bytes{0x85, 0x01, 1, 2});  // 133 bytes announced, 2 here
    EXPECT_FALSE(waiting.Next());
    EXPECT_FALSE(waiting.Broken());
}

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
        if (enet) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Another client of the same kind.
    std::unique_ptr<ClientTransport> Another() const {
        if (enet) return std::make_unique<EnetClientTransport>();
        return std::make_unique<MemoryClientTransport>(network);
    }
    // Connects `to` to the listening server: the peer's id there, 0 when it does not connect.
    std::uint32_t Connect(ClientTransport& to) {
        std::string error;
        if (!to.Connect("127.0.0.1", server->Port(), error)) return 0;
        TransportEvents atServer, atClient;
        for (int i = 0; i < 2000 && (atServer.empty() || atClient.empty()); ++i)
            Poll(to, atServer, atClient);
        if (atServer.empty() || atServer[0].type != TransportEvent::Type::Connected) return 0;
        return atServer[0].peer;
    }
};

TransportPair Memory() {
    auto network = std::make_shared<MemoryNetwork>();
    return {std::make_unique<MemoryServerTransport>(network),
            std::make_unique<MemoryClientTransport>(network), false, network};
}

TransportPair Enet() {
    return {std::make_unique<EnetServerTransport>(), std::make_unique<EnetClientTransport>(), true};
}

std::vector<Bytes> DataOf(const TransportEvents& events, Channel channel) {
    std::vector<Bytes> data;
    for (const TransportEvent& e : events)
        if (e.type == TransportEvent::Type::Data && e.channel == channel) data.push_back(e.data);
    return data;
}

TEST(Coalescing, OneFramesMessagesTravelAsFewPacketsOverEitherTransport) {
    const auto reliable = Messages({18, 18, 18, 60, 1500, 40000, 5}, 40);
    const auto unreliable = Messages({37, 37, 400}, 10);
    for (auto make : {&Memory, &Enet}) {
        TransportPair pair = make();
        SCOPED_TRACE(pair.enet ? "ENet" : "memory");
        std::string error;
        ASSERT_TRUE(pair.server->Listen("127.0.0.1", 0, error)) << error;
        const std::uint32_t peer = pair.Connect(*pair.client);
        ASSERT_NE(peer, 0u);
        TransportEvents atServer, atClient;

        for (const Bytes& m : reliable) pair.server->Send(peer, Channel::Reliable, m);
        for (const Bytes& m : unreliable) pair.server->Send(peer, Channel::Unreliable, m);
        for (const Bytes& m : reliable) pair.client->Send(Channel::Reliable, m);
        pair.server->Flush();
        pair.client->Flush();
        // One frame of 1.6 MB in packets of the MTU, and 4.8 KB of whole poses and larger ones.
        const std::size_t streamPackets = (Framed(reliable) + kPacketBytes - 1) / kPacketBytes;
        EXPECT_GE(pair.server->PacketsSent(), streamPackets + 4);
        EXPECT_LE(pair.server->PacketsSent(), streamPackets + 5);
        for (int i = 0; i < 5000 && (DataOf(atClient, Channel::Reliable).size() < reliable.size() ||
                                     DataOf(atServer, Channel::Reliable).size() < reliable.size());
             ++i)
            pair.Poll(atServer, atClient);
        EXPECT_EQ(DataOf(atClient, Channel::Reliable), reliable);
        EXPECT_EQ(DataOf(atClient, Channel::Unreliable), unreliable);
        EXPECT_EQ(DataOf(atServer, Channel::Reliable), reliable);
        for (int i = 0; i < 1000 && pair.server->Unsent(peer) > 0; ++i)
            pair.Poll(atServer, atClient);
        EXPECT_EQ(pair.server->Unsent(peer), 0u);
        pair.client->Disconnect();
        pair.server->Stop();
    }
}

// A transport may give a later peer the place of a closed one, never its id: what is still sent
// to the closed peer's id goes nowhere.
TEST(Coalescing, AClosedPeersIdReachesNoLaterPeer) {
    for (auto make : {&Memory, &Enet}) {
        TransportPair pair = make();
        SCOPED_TRACE(pair.enet ? "ENet" : "memory");
        std::string error;
        ASSERT_TRUE(pair.server->Listen("127.0.0.1", 0, error)) << error;
        const std::uint32_t first = pair.Connect(*pair.client);
        ASSERT_NE(first, 0u);
        pair.server->Drop(first);
        auto later = pair.Another();
        const std::uint32_t second = pair.Connect(*later);
        ASSERT_NE(second, 0u);
        EXPECT_NE(second, first);

        const std::uint32_t both[] = {first, second};
        pair.server->Send(first, Channel::Reliable, Bytes{1});
        pair.server->SendToMany(both, Channel::Reliable, Bytes{2});
        pair.server->Send(second, Channel::Reliable, Bytes{3});
        pair.server->Flush();
        TransportEvents atServer, atLater;
        for (int i = 0; i < 1000 && DataOf(atLater, Channel::Reliable).size() < 2; ++i)
            pair.Poll(*later, atServer, atLater);
        EXPECT_EQ(DataOf(atLater, Channel::Reliable), (std::vector<Bytes>{{2}, {3}}));
        EXPECT_EQ(pair.server->Unsent(first), 0u);
        later->Disconnect();
        pair.server->Stop();
    }
}

}  // namespace
}  // namespace engine::test
