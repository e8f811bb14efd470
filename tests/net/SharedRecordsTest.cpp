/*
 * Checks that slot lists, team snapshots and other shared records keep their exact bytes and
 * meaning between writer and reader. Most tests write a value, read it back and compare, often by
 * writing the result again and comparing bytes. Slot lists get the closest look, since they have a
 * block writer and a reader that reuses an existing list; both are held against the plain form
 * written record by record. The last test sends records through remote calls in a small cluster.
 * Throughout, no list, an empty list, an absent record, no text and empty text are all kept apart.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/net/NetLimits.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "tests/cluster/TestCatalogue.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace game {
namespace {

using engine::NetReader;
using engine::NetWriter;
using G = GeneratedNetworkCode;

// The bytes `writer` holds, to compare.
std::vector<std::uint8_t> Written(const NetWriter& writer) {
    // Two iterators in braces pick the range constructor. The result is a copy, so it does not
    // depend on the writer's buffer.
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Health and ammo are fixed at values other than 0, so a reader that skips them is noticed, and
// the -1 covers negative numbers. The skin may be absent or empty, which are two different values
// on the wire.
SlotData Slot(int index, int item, int amount, engine::NetText skin) {
    SlotData slot;
    slot.slotIndex = index;
    slot.itemId = item;
    slot.amount = amount;
    slot.itemHealth = 80;
    slot.ammo = -1;
    slot.activeSkinName = std::move(skin);
    return slot;
}

// The list's count and then each record in its own form, written one by one.
NetWriter RecordByRecord(const SlotDataList& slots) {
    NetWriter each;
    each.WriteCount(slots.Size());
    // At gives null for an absent record, and a null record is written as a lone false flag. The
    // others are copied because the record writer takes a shared pointer.
    for (std::size_t i = 0; i < slots.Size(); ++i)
        G::_Write_SlotData(each, slots.At(i) ? std::make_shared<SlotData>(*slots.At(i)) : nullptr);
    return each;
}

TEST(SharedRecords, SlotResetEmptiesTheSlotAndKeepsItsIndex) {
    // A new slot and a reset one are not alike: the item id is 0 against -1, and the skin is
    // absent against empty.
    SlotData fresh;
    EXPECT_EQ(fresh.itemId, 0);
    EXPECT_EQ(fresh.activeSkinName, std::nullopt);
    SlotData slot = Slot(7, 12, 30, "Gold");
    slot.Reset();
    EXPECT_EQ(slot.slotIndex, 7);
    EXPECT_EQ(slot.itemId, -1);
    EXPECT_EQ(slot.amount, 0);
    EXPECT_EQ(slot.itemHealth, -1);
    EXPECT_EQ(slot.ammo, -1);
    EXPECT_EQ(slot.activeSkinName, std::string());
}

// Each case writes something and checks what a reader makes of the same bytes.
struct RoundTrip {
    const char* name;
    // What write puts in, check must take out completely and in the same order, since the test
    // that runs the table requires the reader to be at its end.
    std::function<void(NetWriter&)> write;
    std::function<void(NetReader&)> check;
};

const RoundTrip kRoundTrips[] = {
    {"empty list arrives empty",
     [](NetWriter& w) { G::WriteSlotDataList(w, SlotDataList(std::vector<SlotData>{})); },
     [](NetReader& r) {
         auto list = G::ReadSlotDataList(r);
         // Size is 0 for an empty list, so only HasList tells it from a list that was never there.
         ASSERT_TRUE(list.HasList());
         EXPECT_EQ(list.Size(), 0u);
     }},
    {"no list arrives as no list", [](NetWriter& w) { G::WriteSlotDataList(w, SlotDataList()); },
     [](NetReader& r) { EXPECT_FALSE(G::ReadSlotDataList(r).HasList()); }},
    {"no record inside a list keeps its place",
     [](NetWriter& w) {
         G::WriteSlotDataList(w, {Slot(0, 1, 2, ""), std::nullopt, Slot(2, 3, 4, "Red")});
     },
     [](NetReader& r) {
         auto list = G::ReadSlotDataList(r);
         // The size is asserted before the elements are used; stopping here avoids reading past a
         // list that came back too short.
         ASSERT_TRUE(list.HasList() && list.Size() == 3);
         EXPECT_EQ(list.At(1), nullptr);
         EXPECT_EQ(list.At(2)->slotIndex, 2);
         EXPECT_EQ(list.At(2)->activeSkinName, "Red");
     }},
    {"a slot never given a skin arrives with no text",
     [](NetWriter& w) { G::_Write_SlotData(w, std::make_shared<SlotData>()); },
     [](NetReader& r) {
         auto slot = G::_Read_SlotData(r);
         ASSERT_NE(slot, nullptr);
         EXPECT_EQ(slot->activeSkinName, std::nullopt);
         EXPECT_EQ(slot->itemId, 0);
     }},
    {"a reset slot arrives with empty text and its fields",
     [](NetWriter& w) {
         auto slot = std::make_shared<SlotData>(Slot(7, 12, 30, "Gold"));
         slot->Reset();
         G::_Write_SlotData(w, slot);
     },
     [](NetReader& r) {
         auto slot = G::_Read_SlotData(r);
         ASSERT_NE(slot, nullptr);
         EXPECT_EQ(slot->activeSkinName, std::string());
         EXPECT_EQ(slot->slotIndex, 7);
         EXPECT_EQ(slot->itemId, -1);
         EXPECT_EQ(slot->itemHealth, -1);
         EXPECT_EQ(slot->ammo, -1);
     }},
    {"no record is one false flag",
     [](NetWriter& w) {
         G::_Write_MemberInfo(w, nullptr);
         // Looks at the bytes in the writer too: an absent record costs one byte, with none of its
         // fields behind it.
         EXPECT_EQ(Written(w), std::vector<std::uint8_t>{0});
     },
     [](NetReader& r) { EXPECT_EQ(G::_Read_MemberInfo(r), nullptr); }},
    {"member texts: no text and empty text",
     [](NetWriter& w) {
         auto member = std::make_shared<MemberInfo>();
         member->NickName = "";
         G::_Write_MemberInfo(w, member);
     },
     [](NetReader& r) {
         auto member = G::_Read_MemberInfo(r);
         ASSERT_NE(member, nullptr);
         EXPECT_EQ(member->AccountId, std::nullopt);
         EXPECT_EQ(member->NickName, std::string());
     }},
    {"a team snapshot without a team: empty owner, empty members",
     [](NetWriter& w) {
         auto team = std::make_shared<TeamInfoClient>();
         // Only the owner is set. The reader's checks show that a new snapshot already has an
         // empty member list, no owner nickname and isOwn false.
         team->owner = "";
         G::_Write_TeamInfoClient(w, team);
     },
     [](NetReader& r) {
         auto team = G::_Read_TeamInfoClient(r);
         ASSERT_NE(team, nullptr);
         EXPECT_EQ(team->owner, std::string());
         ASSERT_TRUE(team->members.has_value());
         EXPECT_TRUE(team->members->empty());
         EXPECT_EQ(team->ownerNick, std::nullopt);
         EXPECT_FALSE(team->isOwn);
     }},
    {"a team snapshot holds exactly the list sent, even none",
     [](NetWriter& w) {
         auto team = std::make_shared<TeamInfoClient>();
         team->owner = "owner-1";
         // Has to be cleared by hand, because a new snapshot starts with an empty list and not
         // with none.
         team->members = std::nullopt;
         team->ownerNick = "Boss";
         team->isOwn = true;
         G::_Write_TeamInfoClient(w, team);
         // A second snapshot follows directly in the same bytes. It can only be read correctly if
         // the reader stops exactly at the end of the first, whose member list is absent.
         auto full = std::make_shared<TeamInfoClient>();
         auto member = std::make_shared<MemberInfo>();
         member->AccountId = "m";
         member->NickName = "Mate";
         // The second member is null and must still count, so the list arrives with two places.
         full->members = std::vector{member, std::shared_ptr<MemberInfo>()};
         G::_Write_TeamInfoClient(w, full);
     },
     [](NetReader& r) {
         auto team = G::_Read_TeamInfoClient(r);
         ASSERT_NE(team, nullptr);
         EXPECT_EQ(team->members, std::nullopt);
         EXPECT_EQ(team->ownerNick, "Boss");
         EXPECT_TRUE(team->isOwn);
         auto full = G::_Read_TeamInfoClient(r);
         ASSERT_TRUE(full && full->members && full->members->size() == 2);
         EXPECT_EQ((*full->members)[0]->NickName, "Mate");
         EXPECT_EQ((*full->members)[1], nullptr);
     }},
    {"clothes, revival points, int arrays and point lists",
     [](NetWriter& w) {
         auto cloth = std::make_shared<ClothWithSlotForSync>();
         cloth->itemId = 44;
         cloth->slotIndex = 2;
         G::WriteClothList(w, std::vector{cloth});
         auto bag = std::make_shared<SleepingBagInfoForClient>();
         bag->targetPos = engine::Vec3(1, 2, 3);
         bag->_isOnCoolDown = true;
         bag->_coolDownTime = 90;
         // Above 2147483647, the largest signed 32-bit value, so the id has to come back as
         // unsigned.
         bag->_sbNetId = 4000000000u;
         G::WriteSleepingBagList(w, std::vector{bag});
         G::WriteIntArray(w, std::vector<std::int32_t>{1, 2, 3, 4});
         // An absent array right after a filled one: the reader must return no array here, not an
         // empty one, and then go on to the point lists.
         G::WriteIntArray(w, std::nullopt);
         G::WritePointList(w, std::vector{engine::Vec3(0), engine::Vec3(1, 1, 1)});
         G::WritePointList(w, std::vector<engine::Vec3>{});
     },
     [](NetReader& r) {
         auto clothes = G::ReadClothList(r);
         ASSERT_TRUE(clothes && clothes->size() == 1);
         EXPECT_EQ((*clothes)[0]->itemId, 44);
         EXPECT_EQ((*clothes)[0]->slotIndex, 2);
         auto bags = G::ReadSleepingBagList(r);
         ASSERT_TRUE(bags && bags->size() == 1);
         EXPECT_EQ((*bags)[0]->targetPos, engine::Vec3(1, 2, 3));
         EXPECT_TRUE((*bags)[0]->_isOnCoolDown);
         EXPECT_EQ((*bags)[0]->_coolDownTime, 90);
         EXPECT_EQ((*bags)[0]->_sbNetId, 4000000000u);
         EXPECT_EQ(G::ReadIntArray(r), (std::vector<std::int32_t>{1, 2, 3, 4}));
         EXPECT_EQ(G::ReadIntArray(r), std::nullopt);
         EXPECT_EQ(G::ReadPointList(r)->size(), 2u);
         EXPECT_TRUE(G::ReadPointList(r)->empty());
     }},
};

TEST(SharedRecords, RoundTrips) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        NetWriter writer;
        c.write(writer);
        ASSERT_FALSE(writer.Failed());
        NetReader reader(writer.Bytes());
        // A failed ASSERT inside a check only leaves that check, so the reader is still examined
        // below and the remaining cases still run.
        c.check(reader);
        EXPECT_FALSE(reader.Failed());
        // Catches a reader that takes fewer bytes than were written, even when the values it
        // returned look right.
        EXPECT_TRUE(reader.AtEnd());
    }
}

// A list goes in as one block, which is exactly its count and then each record's own form,
// written by the list writer or as a remote-call parameter; the parameter's reader gives back
// what was sent.
TEST(SharedRecords, AListIsItsCountAndThenEachRecord) {
    using ListCodec = engine::NetCodec<SlotDataList>;
    // One element of each kind: no skin, no record, an empty skin and a filled one.
    const SlotDataList slots = {Slot(0, 1, 2, std::nullopt), std::nullopt, Slot(2, 3, 4, ""),
                                Slot(3, 5, 6, "Camo Skin")};
    const NetWriter each = RecordByRecord(slots);
    NetWriter list;
    G::WriteSlotDataList(list, slots);
    EXPECT_EQ(Written(list), Written(each));
    NetWriter parameter;
    ListCodec::Write(parameter, slots);
    EXPECT_EQ(Written(parameter), Written(each));

    NetReader reader(each.Bytes());
    SlotDataList received = ListCodec::Read(reader);
    EXPECT_TRUE(reader.AtEnd());
    // Writing the received list again and comparing bytes covers each field of each record without
    // naming them.
    NetWriter again;
    ListCodec::Write(again, received);
    EXPECT_EQ(Written(again), Written(each));
    ASSERT_TRUE(received.HasList() && received.Size() == 4);
    EXPECT_EQ(received.At(1), nullptr);
    EXPECT_EQ(received.At(0)->activeSkinName, std::nullopt);
    EXPECT_EQ(received.At(2)->activeSkinName, std::string());
    EXPECT_EQ(received.At(3)->itemId, 5);
    EXPECT_EQ(received.At(3)->activeSkinName, "Camo Skin");

    // The first is a count of -1, which stands for no list. The second announces two records but
    // has only one byte after the count, enough for a single absent one.
    for (const auto& bytes : {std::vector<std::uint8_t>{0xff, 0xff, 0xff, 0xff},
                              std::vector<std::uint8_t>{2, 0, 0, 0, 0}}) {
        NetReader bad(bytes);
        EXPECT_FALSE(ListCodec::Read(bad).HasList());  // none sent, or cut short
    }
}

TEST(SharedRecords, LimitsFailTheWriterAndTheReader) {
    NetWriter longSkin;
    // One byte over the limit, the smallest text that must be refused.
    G::_Write_SlotData(longSkin, std::make_shared<SlotData>(
                                     Slot(0, 1, 1, std::string(engine::kMaxTextBytes + 1, 's'))));
    EXPECT_TRUE(longSkin.Failed());
    NetWriter longSkinInList;
    // The first slot is valid and the second is not, so the list writer has to report a failure
    // that comes after a good record.
    G::WriteSlotDataList(
        longSkinInList,
        {Slot(0, 1, 1, ""), Slot(1, 1, 1, std::string(engine::kMaxTextBytes + 1, 's'))});
    EXPECT_TRUE(longSkinInList.Failed());

    NetWriter longArray;
    G::WriteIntArray(longArray, std::vector<std::int32_t>(engine::kMaxListElements + 1));
    EXPECT_TRUE(longArray.Failed());

    NetWriter overCount;
    // The count is written as a plain number, which gives the reader a header that is one over the
    // limit. The zero bytes behind it would each pass for an absent record.
    overCount.WriteInt32(static_cast<std::int32_t>(engine::kMaxListElements + 1));
    overCount.WriteBytes(std::vector<std::uint8_t>(64, 0));
    NetReader overReader(overCount.Bytes());
    EXPECT_FALSE(G::ReadSlotDataList(overReader).HasList());
    EXPECT_TRUE(overReader.Failed());

    NetWriter shortList;
    G::WriteSlotDataList(shortList, {Slot(0, 1, 1, ""), Slot(1, 1, 1, "")});
    // Takes the bytes out of the writer so that they can be shortened.
    auto bytes = shortList.Take();
    bytes.pop_back();  // the last text's length loses a byte
    NetReader shortReader(bytes);
    EXPECT_FALSE(G::ReadSlotDataList(shortReader).HasList());
    EXPECT_TRUE(shortReader.Failed());
}

// A reused list ends up as a fresh read would make it, whatever it held before: no list, an
// empty one, one as long with other records absent, or a longer one.
TEST(SharedRecords, DecodingIntoAKeptListGivesWhatAFreshReadGives) {
    const SlotDataList sent = {Slot(0, 1, 2, std::nullopt), std::nullopt, Slot(2, 3, 4, "Red"),
                               Slot(3, 5, 6, "")};
    NetWriter writer;
    G::WriteSlotDataList(writer, sent);
    NetWriter none;
    G::WriteSlotDataList(none, SlotDataList());

    // The third start is absent at 0 and 2, where records are sent, and filled at 1, where none
    // is. The fourth has six elements and must shrink to four, and its long skin at 0 must become
    // no text.
    const SlotDataList before[] = {
        SlotDataList(),
        SlotDataList(std::vector<SlotData>{}),
        {std::nullopt, Slot(8, 8, 8, "Gold"), std::nullopt, Slot(7, 7, 7, "Long skin name kept")},
        {Slot(9, 9, 9, "Long skin name kept elsewhere"), Slot(8, 8, 8, "Gold"), std::nullopt,
         Slot(7, 7, 7, "x"), Slot(6, 6, 6, "y"), Slot(5, 5, 5, "z")},
    };
    for (const SlotDataList& start : before) {
        SCOPED_TRACE(start.Size());
        // A copy, because the read overwrites it and then clears it below.
        SlotDataList kept = start;
        NetReader reader(writer.Bytes());
        G::ReadSlotDataListInto(reader, kept);
        ASSERT_FALSE(reader.Failed());
        NetWriter again;
        G::WriteSlotDataList(again, kept);
        EXPECT_EQ(Written(again), Written(writer));
        ASSERT_TRUE(kept.HasList() && kept.Size() == 4);
        EXPECT_EQ(kept.At(1), nullptr);
        EXPECT_EQ(kept.At(0)->activeSkinName, std::nullopt);

        // Reading a missing list into the same object must drop the four records it has just
        // received.
        NetReader noneReader(none.Bytes());
        G::ReadSlotDataListInto(noneReader, kept);
        EXPECT_FALSE(kept.HasList());
    }
}

// Skin names of every length up to past the short-text copies travel byte for byte, and a kept
// list that holds a text of the same length but other bytes (first, middle or last) takes the
// sent one.
TEST(SharedRecords, TextsOfEveryLengthTravelExactly) {
    for (std::size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        std::string text;
        // The letters run from a to z and start over, so a text of 28 ends in a, b.
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
        // The same text twice: if the first is taken at the wrong length, the fields of the second
        // no longer line up.
        const SlotData slots[] = {Slot(1, 2, 3, text), Slot(4, 5, 6, text)};
        const SlotDataList sent(slots);
        // The expected bytes are spelled out with the basic writes, without the record code: a
        // count, then for each slot a flag, five numbers in this order and the skin.
        NetWriter expected;
        expected.WriteCount(2);
        for (const SlotData* slot : {&slots[0], &slots[1]}) {
            expected.WriteFlag(true);
            for (int field :
                 {slot->slotIndex, slot->itemId, slot->amount, slot->itemHealth, slot->ammo})
                expected.WriteInt32(field);
            expected.WriteText(slot->activeSkinName);
        }
        NetWriter writer;
        G::WriteSlotDataList(writer, sent);
        EXPECT_EQ(Written(writer), Written(expected));

        // For length 5 the changed places are 0, 2 and 4. For length 0 the last one wraps round to
        // a huge index, which is why the loop is left before any is used.
        for (std::size_t changed : {std::size_t(0), length / 2, length - 1}) {
            if (length == 0) break;
            std::string other = text;
            // The text holds only the letters a to z, so this always makes a difference.
            other[changed] = '#';
            // The second slot already holds the sent text but zeros in its numbers, so the check
            // of its ammo shows that the fields are still taken when the text is equal.
            SlotDataList kept = {Slot(0, 0, 0, other), Slot(0, 0, 0, text)};
            NetReader reader(writer.Bytes());
            G::ReadSlotDataListInto(reader, kept);
            ASSERT_TRUE(kept.HasList() && kept.Size() == 2);
            EXPECT_EQ(kept.At(0)->activeSkinName, text) << "changed at " << changed;
            EXPECT_EQ(kept.At(1)->activeSkinName, text);
            EXPECT_EQ(kept.At(1)->ammo, -1);
        }
    }
}

// Texts that outgrow the room a list writer starts with, between short ones and absent
// elements, travel exactly as each record's own form and come back the same.
TEST(SharedRecords, LongTextsGrowTheListBlock) {
    SlotDataList sent;
    for (int i = 0; i < 40; ++i) {
        // Leaves out 3, 10, 17, 24, 31 and 38, so absent records fall between long and short
        // texts.
        if (i % 7 == 3) {
            sent.AddNoRecord();
            continue;
        }
        // Every third slot is long, such as 1506 for slot 6; the others run from 0 to 19. Twelve
        // long ones remain after the gaps, more than 18000 bytes in all.
        const std::size_t length = i % 3 == 0 ? 1500 + i : std::size_t(i % 20);
        sent.Add(Slot(i, i, i, std::string(length, static_cast<char>('a' + i % 26))));
    }
    const NetWriter each = RecordByRecord(sent);
    NetWriter list;
    G::WriteSlotDataList(list, sent);
    EXPECT_EQ(Written(list), Written(each));

    NetReader reader(list.Bytes());
    SlotDataList received = G::ReadSlotDataList(reader);
    EXPECT_TRUE(reader.AtEnd());
    NetWriter again;
    G::WriteSlotDataList(again, received);
    EXPECT_EQ(Written(again), Written(each));
}

// A list cut short anywhere fails the fresh read and the read into a kept list alike, whether
// the kept list is shorter than the one sent or long enough to be written over.
TEST(SharedRecords, AListCutAnywhereFailsBothReaders) {
    NetWriter writer;
    G::WriteSlotDataList(writer, {Slot(0, 1, 2, std::nullopt), std::nullopt, Slot(2, 3, 4, "Red"),
                                  Slot(3, 5, 6, "")});
    const SlotData gold = Slot(0, 0, 0, "Gold");
    // Goes through each proper prefix, from no bytes at all to all but the last one.
    for (std::size_t cut = 0; cut < writer.Size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::span<const std::uint8_t> bytes(writer.Bytes().data(), cut);
        NetReader fresh(bytes);
        EXPECT_FALSE(G::ReadSlotDataList(fresh).HasList());
        EXPECT_TRUE(fresh.Failed());
        for (const SlotDataList& start :
             {SlotDataList{gold}, SlotDataList{gold, gold, gold, gold}}) {
            SlotDataList kept = start;
            NetReader reused(bytes);
            G::ReadSlotDataListInto(reused, kept);
            // Records read before the cut are not left behind: a failed read leaves no list.
            EXPECT_FALSE(kept.HasList());
            EXPECT_TRUE(reused.Failed());
        }
    }
}

// A long list mixing absent elements, no text, the empty text, short and long texts (some
// longer than the room a writer starts with) is written exactly as each record's own form and
// read back the same, fresh or into a kept list of any shape; cut anywhere, both reads fail.
TEST(SharedRecords, LongMixedListsTravelExactlyIntoAnyKeptList) {
    const auto text = [](int i, std::size_t length) {
        return std::string(length, static_cast<char>('a' + i % 26));
    };
    SlotDataList sent;
    for (int i = 0; i < 150; ++i) {
        switch (i % 9) {
            case 0:
                sent.AddNoRecord();
                break;
            case 1:
                sent.Add(Slot(i, i, i, std::nullopt));
                break;
            case 2:
                sent.Add(Slot(i, i, i, ""));
                break;
            case 7:
                // Lengths here run from 17 to 46, apart from slot 70 with its 5000, while the
                // default case stays between 1 and 16.
                sent.Add(Slot(i, i, i, text(i, i == 70 ? 5000 : 17 + i % 30)));
                break;
            default:
                sent.Add(Slot(i, i, i, text(i, 1 + i % 16)));
                break;
        }
    }
    const NetWriter each = RecordByRecord(sent);
    NetWriter list;
    G::WriteSlotDataList(list, sent);
    // Stops the test on a difference, since these bytes are the input of all the reads below.
    ASSERT_EQ(Written(list), Written(each));

    // Kept lists: none, shorter, as long with every text changed in kind (texts over the limit
    // left where the sent list has no record), longer.
    SlotDataList shorter = {Slot(9, 9, 9, "Gold"), std::nullopt, Slot(9, 9, 9, std::nullopt)};
    SlotDataList changed, longer;
    for (int i = 0; i < 150; ++i) {
        switch (i % 4) {
            case 0:
                // The letter is one further on than in the sent text, so where the length is the
                // same the bytes still differ.
                changed.Add(Slot(0, 0, 0, text(i + 1, 1 + i % 16)));
                break;
            case 1:
                changed.Add(Slot(0, 0, 0, ""));
                break;
            case 2:
                changed.AddNoRecord();
                break;
            default:
                // Meets an absent record at 27, 63, 99 and 135, where both patterns coincide: the
                // long text must give way to no record there.
                changed.Add(Slot(0, 0, 0, text(i, 6000)));
                break;
        }
    }
    // Fifty elements more than are sent, which the read has to remove.
    for (int i = 0; i < 200; ++i) longer.Add(Slot(1, 1, 1, i % 2 ? "Camo Skin" : ""));
    for (const SlotDataList& start : {SlotDataList(), shorter, changed, longer}) {
        SCOPED_TRACE(start.Size());
        SlotDataList kept = start;
        NetReader reader(list.Bytes());
        G::ReadSlotDataListInto(reader, kept);
        ASSERT_FALSE(reader.Failed());
        EXPECT_TRUE(reader.AtEnd());
        ASSERT_EQ(kept.Size(), sent.Size());
        for (std::size_t i = 0; i < sent.Size(); ++i) {
            // Presence is asserted first because the lines below follow both pointers.
            ASSERT_EQ(kept.At(i) != nullptr, sent.At(i) != nullptr) << i;
            if (!sent.At(i)) continue;
            EXPECT_EQ(kept.At(i)->slotIndex, sent.At(i)->slotIndex) << i;
            EXPECT_EQ(kept.At(i)->activeSkinName, sent.At(i)->activeSkinName) << i;
        }
        NetWriter again;
        G::WriteSlotDataList(again, kept);
        EXPECT_EQ(Written(again), Written(each));
    }

    // The sent list is over 5000 bytes long, so this runs thousands of times. The asserts stop at
    // the first bad cut and do not report each one.
    for (std::size_t cut = 0; cut < list.Size(); ++cut) {
        const std::span<const std::uint8_t> bytes(list.Bytes().data(), cut);
        for (const SlotDataList* start : {&shorter, &longer}) {
            SlotDataList kept = *start;
            NetReader reused(bytes);
            G::ReadSlotDataListInto(reused, kept);
            ASSERT_FALSE(kept.HasList()) << cut;
            ASSERT_TRUE(reused.Failed()) << cut;
        }
    }
}

// A component whose calls carry the records.
class LootWindow : public engine::NetworkBehaviour {
public:
    LootWindow() {
        // Registers the method under its name. The senders below pass the same method pointer,
        // which is how a call finds its registration.
        RegisterTargetRpc("TargetOpenLootCallback", &LootWindow::TargetOpenLootCallback);
        RegisterCommand("CmdTryToEnterCode", &LootWindow::CmdTryToEnterCode,
                        engine::CallBudget::Calls(10, 10));
    }
    void TargetOpenLootCallback(const SlotDataList& loot) {
        // Keeps a copy for the test to look at after the call has returned.
        received = loot;
        // Counts the calls that got through, so that a refused one can be told from one that
        // delivered the same list again.
        ++opened;
    }
    void CmdTryToEnterCode(std::uint32_t door, const IntArray& code) {
        lastDoor = door;
        lastCode = code;
    }
    // Returns false when the call could not be sent, as happens with a skin over the limit.
    bool Open(engine::ConnectionId to, const SlotDataList& loot) {
        return SendTarget(to, &LootWindow::TargetOpenLootCallback, loot);
    }
    bool EnterCode(std::uint32_t door, const IntArray& code) {
        return SendCommand(&LootWindow::CmdTryToEnterCode, door, code);
    }
    SlotDataList received;
    int opened = 0;
    std::uint32_t lastDoor = 0;
    IntArray lastCode;
};

TEST(SharedRecords, RemoteCallsCarryRecordsInTheirWireForm) {
    engine::test::ClusterOptions options;
    options.clients = 1;
    // The player template has to contain the component and carry the key given as playerTemplate
    // below, or the player would come without a LootWindow.
    options.catalogue = engine::test::TestCatalogue(
        [](engine::ComponentTypes& types) { types.Register<LootWindow>("LootWindow"); },
        nlohmann::json::parse(R"({"templates": [{"key": "LootPlayer",
            "components": [{"type": "NetworkIdentity"}, {"type": "LootWindow"}]}]})"));
    options.server.playerTemplate = "LootPlayer";
    engine::test::TestCluster cluster(options);
    auto* server = cluster.ServerPlayer(0)->GetComponent<LootWindow>();
    // Both ends know the object by this id, which leads to the client's copy of the same
    // component.
    const std::uint32_t id = server->NetId();
    auto* client = cluster.OnClient<LootWindow>(0, id);
    ASSERT_NE(client, nullptr);

    ASSERT_TRUE(server->Open(cluster.ConnectionOf(0), {Slot(0, 5, 1, std::nullopt), std::nullopt}));
    ASSERT_TRUE(client->EnterCode(77, std::vector<std::int32_t>{1, 2, 3, 4}));
    // The calls are delivered while the cluster's time moves on, so their results are examined
    // only after this.
    cluster.Advance(0.1);
    ASSERT_TRUE(client->received.HasList() && client->received.Size() == 2);
    EXPECT_EQ(client->received.At(0)->itemId, 5);
    EXPECT_EQ(client->received.At(0)->activeSkinName, std::nullopt);
    EXPECT_EQ(client->received.At(1), nullptr);
    EXPECT_EQ(server->lastDoor, 77u);
    EXPECT_EQ(server->lastCode, (std::vector<std::int32_t>{1, 2, 3, 4}));

    // Over the limit: refused with an error, nothing sent.
    EXPECT_FALSE(server->Open(cluster.ConnectionOf(0), {Slot(0, 5, 1, std::string(70000, 'x'))}));
    // Gives a call that was sent by mistake the time to arrive, which would raise the count to 2.
    cluster.Advance(0.1);
    EXPECT_EQ(client->opened, 1);
    EXPECT_TRUE(cluster.Server().GetLog().Contains("TargetOpenLootCallback not sent"));
}

}  // namespace
}  // namespace game
