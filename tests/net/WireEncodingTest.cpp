/*
 * Pins down the wire format of the network messages from both sides. One test compares written
 * bytes with literal ones, others send values and lists through a writer and back through a
 * reader, and the rest feed in oversized or broken input. Writer and reader both record failure in
 * a flag instead of stopping the caller, so the tests do the work first and ask Failed()
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/net/NetLimits.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetWriter.hpp"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WireEncoding, ValuesHaveTheirExactBytes) {
    struct Case {
        const char* name;
        std::function<void(NetWriter&)> write;
        Bytes bytes;
    };
    // Numbers go lowest byte first: -2 is 0xfffffffe, so fe leads, and 1.0f is 0x3f800000. Text
    // starts with a two-byte field holding its length plus one, which leaves 0 free for no text:
    // "ab" gives 3, and an empty text gives 1. A missing list is the count -1, four ff bytes.
    const Case cases[] = {
        {"flag", [](NetWriter& w) { w.WriteFlag(true), w.WriteFlag(false); }, {1, 0}},
        {"int32", [](NetWriter& w) { w.WriteInt32(-2); }, {0xfe, 0xff, 0xff, 0xff}},
        {"uint32", [](NetWriter& w) { w.WriteUInt32(0x01020304); }, {4, 3, 2, 1}},
        {"float", [](NetWriter& w) { w.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3f}},
        {"no text", [](NetWriter& w) { w.WriteText(NetText()); }, {0, 0}},
        {"empty text", [](NetWriter& w) { w.WriteText(""); }, {1, 0}},
        {"text", [](NetWriter& w) { w.WriteText("ab"); }, {3, 0, 'a', 'b'}},
        {"vector",
         [](NetWriter& w) { w.WriteVector(Vec3(1, 0, 0)); },
         {0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0}},
        // x, y, z, w: the identity's 1 comes last.
        {"rotation",
         [](NetWriter& w) { w.WriteRotation(Identity()); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f}},
        {"no list", [](NetWriter& w) { w.WriteCount(std::nullopt); }, {0xff, 0xff, 0xff, 0xff}},
    };
    // A writer kept across messages, cleared after a longer one, writes the same bytes.
    NetWriter kept;
    // 100 bytes is longer than any case, the longest being 16, so bytes that survived Clear would
    // show up in the comparison.
    kept.WriteBytes(Bytes(100, 0xee));
    for (const Case& c : cases) {
        NetWriter writer;
        c.write(writer);
        EXPECT_FALSE(writer.Failed()) << c.name;
        EXPECT_EQ(Bytes(writer.Bytes().begin(), writer.Bytes().end()), c.bytes) << c.name;
        kept.Clear();
        c.write(kept);
        EXPECT_EQ(Bytes(kept.Bytes().begin(), kept.Bytes().end()), c.bytes) << c.name;
        // Take comes after the look at Bytes() because it hands the content over. The next round
        // then checks that Clear leaves the writer usable after a Take.
        EXPECT_EQ(kept.Take(), c.bytes) << c.name;
    }
}

// The bytes carry no type marks, so the reads must follow the writes in the same order and with
// the same types.
TEST(WireEncoding, ValuesRoundTrip) {
    NetWriter writer;
    writer.WriteFlag(true);
    writer.WriteInt32(-123456);
    // Above 2147483647, the largest signed 32-bit value, so a mix-up with the signed form would
    // show.
    writer.WriteUInt32(4000000000u);
    writer.WriteFloat(-0.25f);
    writer.WriteText(NetText());
    writer.WriteText("");
    // The é takes two bytes in UTF-8, so the length has to count bytes (6) and not letters (5).
    writer.WriteText("héllo");
    writer.WriteVector(Vec3(1, -2, 3.5f));
    writer.WriteRotation(Quat(0.5f, 0.1f, 0.2f, 0.3f));  // w, x, y, z
    NetReader reader(writer.Bytes());
    EXPECT_TRUE(reader.ReadFlag());
    EXPECT_EQ(reader.ReadInt32(), -123456);
    EXPECT_EQ(reader.ReadUInt32(), 4000000000u);
    EXPECT_EQ(reader.ReadFloat(), -0.25f);
    EXPECT_EQ(reader.ReadText(), std::nullopt);
    EXPECT_EQ(reader.ReadText(), std::string());
    EXPECT_EQ(reader.ReadText(), "héllo");
    EXPECT_EQ(reader.ReadVector(), Vec3(1, -2, 3.5f));
    const Quat q = reader.ReadRotation();
    // The constructor takes w first but the wire carries it last. Checking both x and w catches a
    // reader that confuses the two orders.
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.w, 0.5f);
    // Being exactly at the end shows that each read took as many bytes as its write produced.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Failed());
}

TEST(WireEncoding, TheWriterRefusesValuesOverTheLimits) {
    NetWriter longest;
    longest.WriteText(std::string(kMaxTextBytes, 'x'));
    EXPECT_FALSE(longest.Failed());
    // The two extra bytes are the length field.
    EXPECT_EQ(longest.Size(), kMaxTextBytes + 2);

    NetWriter text;
    text.WriteText(std::string(kMaxTextBytes + 1, 'x'));
    EXPECT_TRUE(text.Failed());
    // Since the field stores the length plus one, 65534 bytes is the most it can express: that
    // gives 65535, the top of 16 bits.
    EXPECT_NE(text.Error().find("65534"), std::string::npos);

    NetWriter list;
    // The limit itself is still allowed. Using one writer for both counts shows that the second
    // one causes the failure.
    list.WriteCount(kMaxListElements);
    EXPECT_FALSE(list.Failed());
    list.WriteCount(kMaxListElements + 1);
    EXPECT_TRUE(list.Failed());
}

TEST(WireEncoding, TheReaderFailsOnTruncationAndImpossibleCounts) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(NetReader&)> read;
    };
    // Writes the count as a plain integer, because WriteCount would refuse the ones over the
    // limit.
    auto count = [](std::int32_t n) {
        NetWriter w;
        w.WriteInt32(n);
        return w.Take();
    };
    // Each input ends early or claims more than it holds. In {5, 0, 'a'} the 5 promises four bytes
    // of text and one follows; a rotation needs 16 bytes and gets 15.
    const Case cases[] = {
        {"short int", {1, 2, 3}, [](NetReader& r) { r.ReadInt32(); }},
        {"empty flag", {}, [](NetReader& r) { r.ReadFlag(); }},
        {"short text length", {5}, [](NetReader& r) { r.ReadText(); }},
        {"text longer than the bytes", {5, 0, 'a'}, [](NetReader& r) { r.ReadText(); }},
        {"short rotation", Bytes(15, 0), [](NetReader& r) { r.ReadRotation(); }},
        {"count over the limit", count(16777217), [](NetReader& r) { r.ReadCount(0); }},
        // Two billion elements claimed by four bytes: refused before anything is allocated.
        {"count beyond the bytes", count(2000000000),
         [](NetReader& r) { NetCodec<std::optional<std::vector<std::int32_t>>>::Read(r); }},
        {"list cut short",
         [] {
             // Claims two elements but supplies one: 8 bytes are needed after the count and 4 are
             // there.
             NetWriter w;
             w.WriteInt32(2);
             w.WriteInt32(7);
             return w.Take();
         }(),
         [](NetReader& r) { NetCodec<std::optional<std::vector<std::int32_t>>>::Read(r); }},
    };
    for (const Case& c : cases) {
        NetReader reader(c.bytes);
        c.read(reader);
        EXPECT_TRUE(reader.Failed()) << c.name;
        // Once failed, every read gives a default and the reader stays failed.
        EXPECT_EQ(reader.ReadInt32(), 0) << c.name;
        EXPECT_TRUE(reader.Failed()) << c.name;
    }
}

TEST(WireEncoding, ListsKeepNoListApartFromAnEmptyOne) {
    using IntList = std::optional<std::vector<std::int32_t>>;
    // The three lists cover a missing one (count -1), an empty one (count 0) and one with values.
    // Comparing the optionals tells the first two apart.
    for (const IntList& list : {IntList(), IntList(std::vector<std::int32_t>{}),
                                IntList(std::vector<std::int32_t>{3, -1, 5})}) {
        NetWriter writer;
        NetCodec<IntList>::Write(writer, list);
        NetReader reader(writer.Bytes());
        EXPECT_EQ(NetCodec<IntList>::Read(reader), list);
        EXPECT_TRUE(reader.AtEnd());
    }
    // Any negative count reads as no list.
    const Bytes minusTwo = {0xfe, 0xff, 0xff, 0xff};
    NetReader reader(minusTwo);
    EXPECT_EQ(NetCodec<IntList>::Read(reader), std::nullopt);
    // A missing list is a normal result, unlike the impossible counts above, so the reader must
    // still be usable.
    EXPECT_FALSE(reader.Failed());
}

}  // namespace
}  // namespace engine
