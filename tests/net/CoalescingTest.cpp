/*
 * Checks how messages are packed into packets and taken apart again, first with the packer and
 * unpacker alone, then through whole transports. The packer tests add messages, flush them into
 * packets and feed those to an unpacker, then compare the result with what went in. The transport
 * tests run one body over an in-memory pair and an ENet pair: listen, connect, send, flush, then
 * poll until the data has come through.
 */
#include <gtest/gtest.h>

#include "engine/net/MessageFraming.hpp"
#include "tests/net/TransportPair.hpp"

namespace engine::test {
namespace {

// Messages of the given sizes, each filled with its own number so that a mix-up shows.
std::vector<Bytes> Messages(std::initializer_list<std::size_t> sizes, int repeat) {
    std::vector<Bytes> messages;
    for (int r = 0; r < repeat; ++r)
        for (std::size_t size : sizes) {
            Bytes message(size);
            // The start value moves on by 7 with each message and wraps at 256: message 0 begins
            // 0, 1, 2 and message 1 begins 7, 8, 9. A size of 0 gives an empty message, which must
            // survive framing too.
            for (std::size_t i = 0; i < size; ++i)
                message[i] = static_cast<std::uint8_t>(messages.size() * 7 + i);
            messages.push_back(std::move(message));
        }
    return messages;
}

// The bytes the messages take once each has its length in front, at seven bits of length per byte.
// A message of 37 bytes takes 38, one of 1372 takes 1374 and one of 40000 takes 40003.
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
    // The division rounds up, because the stream is cut without regard to message borders and only
    // the last packet may be short.
    EXPECT_EQ(packets.size(), (Framed(messages) + kPacketBytes - 1) / kPacketBytes);
    for (std::size_t i = 0; i + 1 < packets.size(); ++i) EXPECT_EQ(packets[i].size(), kPacketBytes);

    MessageUnpacker unpacker(kMaxMessageBytes);
    std::vector<Bytes> joined;
    for (const Bytes& packet : packets) {
        unpacker.Append(packet);
        while (auto m = unpacker.Next()) joined.emplace_back(m->begin(), m->end());
    }
    EXPECT_EQ(joined, messages);
    // A remainder here would mean that bytes of an unfinished message were left behind after the
    // last packet.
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
        // A new unpacker for each packet: an unreliable packet has to be readable without the ones
        // before it, so no message may continue from one packet into the next.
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

// Lengths come low seven bits first, with the high bit set while more follow. The first one is 1 +
// 2^35, which would pass for 1 if cut to 32 bits; the second is 2097151, well over the limit of
// 1000.
TEST(Coalescing, ALengthBeyondTheLimitBreaksTheFraming) {
    for (const Bytes& packet :
         {Bytes{0x81, 0x80, 0x80, 0x80, 0x80, 0x01}, Bytes{0xff, 0xff, 0x7f}}) {
        MessageUnpacker unpacker(1000);
        unpacker.Append(packet);
        EXPECT_FALSE(unpacker.Next());
        EXPECT_TRUE(unpacker.Broken());
    }
    MessageUnpacker waiting(1000);
    // 0x85 0x01 is 5 + 1 * 128 = 133, within the limit, so the unpacker has to wait for more
    // instead of giving up.
    waiting.Append(Bytes{0x85, 0x01, 1, 2});  // 133 bytes announced, 2 here
    EXPECT_FALSE(waiting.Next());
    EXPECT_FALSE(waiting.Broken());
}

TEST(Coalescing, OneFramesMessagesTravelAsFewPacketsOverEitherTransport) {
    // Framed, the seven reliable sizes come to 41629 bytes a round and 1665160 for 40 rounds; the
    // unreliable ones come to 478 a round and 4780 for 10.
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
        // The number of polls is bounded, so a lost message shows up in the comparisons below and
        // does not hang the test.
        for (int i = 0; i < 5000 && (DataOf(atClient, Channel::Reliable).size() < reliable.size() ||
                                     DataOf(atServer, Channel::Reliable).size() < reliable.size());
             ++i)
            pair.Poll(atServer, atClient);
        // One frame of 1.6 MB in packets of the MTU, and 4.8 KB of whole poses and larger ones
        // (counted once sent, which may be after the flush).
        const std::size_t streamPackets = (Framed(reliable) + kPacketBytes - 1) / kPacketBytes;
        EXPECT_GE(pair.server->PacketsSent(), streamPackets + 4);
        EXPECT_LE(pair.server->PacketsSent(), streamPackets + 5);
        EXPECT_EQ(DataOf(atClient, Channel::Reliable), reliable);
        EXPECT_EQ(DataOf(atClient, Channel::Unreliable), unreliable);
        EXPECT_EQ(DataOf(atServer, Channel::Reliable), reliable);
        // The count of unsent bytes may reach zero later than the data arrives, so polling goes on
        // before zero is required.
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
        // The closed id comes first in the list, so skipping it must not keep the message from the
        // open peer behind it.
        pair.server->SendToMany(both, Channel::Reliable, Bytes{2});
        pair.server->Send(second, Channel::Reliable, Bytes{3});
        pair.server->Flush();
        TransportEvents atServer, atLater;
        for (int i = 0; i < 1000 && DataOf(atLater, Channel::Reliable).size() < 2; ++i)
            pair.Poll(*later, atServer, atLater);
        // Message 1 went to the closed id alone. Had it leaked to the later peer, it would stand
        // in front of 2 and 3 here.
        EXPECT_EQ(DataOf(atLater, Channel::Reliable), (std::vector<Bytes>{{2}, {3}}));
        EXPECT_EQ(pair.server->Unsent(first), 0u);
        later->Disconnect();
        pair.server->Stop();
    }
}

}  // namespace
}  // namespace engine::test
