#include "game/core/GeneratedNetworkCode.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/net/NetLimits.hpp"

namespace game {

using engine::NetCodec;
using engine::NetReader;
using engine::NetWriter;

namespace {
// Reads a record: no record for a false flag, else a new record with its constructor
// defaults whose fields `fill` overwrites in order. A failed read gives no record.
template <class Record, class Fill>
std::shared_ptr<Record> ReadRecord(NetReader& reader, Fill fill) {
    if (!reader.ReadFlag() || reader.Failed()) return nullptr;
    auto record = std::make_shared<Record>();
    fill(*record);
    return reader.Failed() ? nullptr : record;
}

// A slot's presence flag, its five int32 fields and its text's 16-bit length.
constexpr std::size_t kSlotHeadBytes = 23;

void StoreInt32(std::uint8_t* out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::int32_t LoadInt32(const std::uint8_t* in) {
    return static_cast<std::int32_t>(in[0] | std::uint32_t(in[1]) << 8 |
                                     std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24);
}

// The five int32 fields lie in a row at the start of a slot, in wire order: on a little-endian
// host they are copied as one block.
constexpr bool kFieldsAsBlock =
    std::endian::native == std::endian::little && std::is_standard_layout_v<SlotData> &&
    offsetof(SlotData, slotIndex) == 0 && offsetof(SlotData, itemId) == 4 &&
    offsetof(SlotData, amount) == 8 && offsetof(SlotData, itemHealth) == 12 &&
    offsetof(SlotData, ammo) == 16;
constexpr std::size_t kFieldBytes = 20;

template <class Word>
Word LoadWord(const void* in) {
    Word word;
    std::memcpy(&word, in, sizeof word);
    return word;
}

// Skin names are a few bytes: copied and compared inline, as a library call per slot costs
// more than its bytes.
void CopyBytes(std::uint8_t* to, const char* from, std::size_t count) {
    if (count > 16) {
        std::memcpy(to, from, count);
    } else if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else if (count > 0) {
        to[0] = static_cast<std::uint8_t>(from[0]);
        to[count / 2] = static_cast<std::uint8_t>(from[count / 2]);
        to[count - 1] = static_cast<std::uint8_t>(from[count - 1]);
    }
}

bool SameBytes(const char* a, const char* b, std::size_t count) {
    if (count > 16) return std::memcmp(a, b, count) == 0;
    if (count >= 8)
        return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
               LoadWord<std::uint64_t>(a + count - 8) == LoadWord<std::uint64_t>(b + count - 8);
    if (count >= 4)
        return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
               LoadWord<std::uint32_t>(a + count - 4) == LoadWord<std::uint32_t>(b + count - 4);
    return count == 0 ||
           (a[0] == b[0] && a[count / 2] == b[count / 2] && a[count - 1] == b[count - 1]);
}

// Bytes of a slot's text in the wire form.
std::size_t TextBytes(const SlotData& slot) {
    return slot.activeSkinName ? slot.activeSkinName->size() : 0;
}

// Writes a slot at `out` in a block that ends at `end`; answers the end of what it wrote.
// Inline in the list walk: a call per slot costs more than its bytes.
[[gnu::always_inline]] inline std::uint8_t* StoreSlot(std::uint8_t* out, const std::uint8_t* end,
                                                      const SlotData* slot) {
    if (!slot) {
        *out = 0;
        return out + 1;
    }
    out[0] = 1;
    if constexpr (kFieldsAsBlock) {
        std::memcpy(out + 1, &slot->slotIndex, kFieldBytes);
    } else {
        StoreInt32(out + 1, slot->slotIndex);
        StoreInt32(out + 5, slot->itemId);
        StoreInt32(out + 9, slot->amount);
        StoreInt32(out + 13, slot->itemHealth);
        StoreInt32(out + 17, slot->ammo);
    }
    const engine::NetText& skin = slot->activeSkinName;
    if (!skin) {
        out[21] = 0;
        out[22] = 0;
        return out + kSlotHeadBytes;
    }
    const std::size_t textBytes = skin->size();
    const auto length = static_cast<std::uint16_t>(textBytes + 1);
    out[21] = static_cast<std::uint8_t>(length);
    out[22] = static_cast<std::uint8_t>(length >> 8);
    std::uint8_t* const text = out + kSlotHeadBytes;
    // A short text goes as one 16-byte copy (a text's storage always holds 16 bytes) where the
    // block has room: what lands past the text is written over by the slots after it.
    if (textBytes == 0) return text;
    if (textBytes <= 16 && end - text >= 16)
        std::memcpy(text, skin->data(), 16);
    else
        CopyBytes(text, skin->data(), textBytes);
    return text + textBytes;
}

// A list walk writes a slot whose text is at most 16 bytes in a fixed number of stores; room for
// a run of such slots is made once per run.
constexpr std::size_t kShortText = 16;
constexpr std::size_t kSlotRoom = kSlotHeadBytes + kShortText;
constexpr std::size_t kRunSlots = 64;

// What a slot without text copies: a text's 16 bytes of storage, all unused.
const std::string kNoText;

// Writes the slot at `out` with its text's length field and `text`, of at most 16 bytes; a
// record (`present`) or not, it writes kSlotRoom bytes, of which the slots after it write over
// what lies past its own.
[[gnu::always_inline]] inline void StoreShortSlot(std::uint8_t* out, bool present,
                                                  const SlotData& slot, std::size_t length,
                                                  const char* text) {
    out[0] = present ? 1 : 0;
    if constexpr (kFieldsAsBlock) {
        std::memcpy(out + 1, &slot.slotIndex, 16);
        const std::uint64_t tail = std::uint32_t(slot.ammo) | std::uint64_t(length) << 32;
        std::memcpy(out + 17, &tail, 8);
    } else {
        StoreInt32(out + 1, slot.slotIndex);
        StoreInt32(out + 5, slot.itemId);
        StoreInt32(out + 9, slot.amount);
        StoreInt32(out + 13, slot.itemHealth);
        StoreInt32(out + 17, slot.ammo);
        out[21] = static_cast<std::uint8_t>(length);
        out[22] = static_cast<std::uint8_t>(length >> 8);
    }
    std::memcpy(out + kSlotHeadBytes, text, kShortText);
}

// Grows the writer's block, written up to `out` and ending at `end`, so that at least `need`
// bytes follow `out`; answers the new `out` and `end`. (Taken and given back by value, so that
// the list walk keeps them in registers.)
[[gnu::noinline]] std::pair<std::uint8_t*, std::uint8_t*> MakeRoom(NetWriter& writer,
                                                                   std::uint8_t* out,
                                                                   std::uint8_t* end,
                                                                   std::size_t need) {
    const std::size_t size = writer.Size();
    const std::size_t at = size - std::size_t(end - out);
    const std::size_t more = std::max(size, need);
    std::uint8_t* const buffer = writer.Extend(more) - size;
    return {buffer + at, buffer + size + more};
}

// Bytes of texts a list writer makes room for at first, past the slots' heads.
constexpr std::size_t kTextRoom = 4096;

// The bytes `reader` has not read yet, left unread.
std::span<const std::uint8_t> Unread(const NetReader& reader) {
    NetReader rest = reader;
    const std::size_t size = rest.Remaining();
    return {rest.Take(size), size};
}

// Walks `count` slots from the start of `bytes`, giving `each` the index and the slot's head
// (null for no record) and its text's length field (0 for no text, else its bytes + 1); answers
// the bytes the slots take, or nullopt when the bytes run out first.
template <class Each>
std::optional<std::size_t> WalkSlots(std::span<const std::uint8_t> bytes, std::size_t count,
                                     Each&& each) {
    const std::uint8_t* in = bytes.data();
    const std::uint8_t* const end = in + bytes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (in == end) return std::nullopt;
        if (*in == 0) {
            each(i, nullptr, 0);
            ++in;
            continue;
        }
        if (std::size_t(end - in) < kSlotHeadBytes) return std::nullopt;
        const std::size_t length = in[21] | std::size_t(in[22]) << 8;
        // Most slots have no text or an empty one: a branch on that lets the next slot's place
        // be predicted instead of waiting for this length to load.
        if (length <= 1) {
            each(i, in, length);
            in += kSlotHeadBytes;
            continue;
        }
        if (std::size_t(end - in) - kSlotHeadBytes < length - 1) return std::nullopt;
        each(i, in, length);
        in += kSlotHeadBytes + length - 1;
    }
    return std::size_t(in - bytes.data());
}

// Sets `skin` to the `count` bytes at `text`; a text it already holds is kept, as a kept list
// mostly receives again what it holds.
[[gnu::noinline]] void FillText(engine::NetText& skin, const char* text, std::size_t count) {
    if (!skin)
        skin.emplace(text, count);
    else if (skin->size() != count || !SameBytes(skin->data(), text, count))
        skin->assign(text, count);
}

// Whether the `count` (1 to 16) bytes at `a` and `b` agree, reading 16 bytes at each.
bool SameShortBytes(const char* a, const std::uint8_t* b, std::size_t count) {
    const auto a0 = LoadWord<std::uint64_t>(a), a1 = LoadWord<std::uint64_t>(a + 8);
    const auto b0 = LoadWord<std::uint64_t>(b), b1 = LoadWord<std::uint64_t>(b + 8);
    const std::uint64_t low = count >= 8 ? ~0ull : ~0ull >> (64 - 8 * count);
    const std::uint64_t high = count <= 8 ? 0 : ~0ull >> (128 - 8 * count);
    return (((a0 ^ b0) & low) | ((a1 ^ b1) & high)) == 0;
}

// Copies a slot's five int32 fields from its head in a message.
[[gnu::always_inline]] inline void CopyFields(SlotData& slot, const std::uint8_t* head) {
    if constexpr (kFieldsAsBlock) {
        std::memcpy(&slot.slotIndex, head + 1, kFieldBytes);
    } else {
        slot.slotIndex = LoadInt32(head + 1);
        slot.itemId = LoadInt32(head + 5);
        slot.amount = LoadInt32(head + 9);
        slot.itemHealth = LoadInt32(head + 13);
        slot.ammo = LoadInt32(head + 17);
    }
}

// Whether `skin` already is no text (length field 0) or the empty text (1): one compare, as
// most slots of a kept list are.
[[gnu::always_inline]] inline bool HoldsNoOrEmptyText(const engine::NetText& skin,
                                                      std::size_t length) {
    if (skin) [[likely]]
        return skin->size() + 1 == length;
    return length == 0;
}

// Sets `skin` to no text (length field 0) or the empty text (1), storing nothing when it
// already is.
[[gnu::always_inline]] inline void FillNoOrEmptyText(engine::NetText& skin, std::size_t length) {
    if (length == 0)
        skin.reset();
    else if (!skin)
        skin.emplace();
    else if (!skin->empty())
        skin->clear();
}

// Sets `skin` to the `count` bytes at `text`, of which at least 16 can be read when `count` is
// 16 or less. A text's storage always holds 16 bytes, so a short kept text is compared as two
// words.
[[gnu::always_inline]] inline void FillFittingText(engine::NetText& skin, const std::uint8_t* text,
                                                   std::size_t count) {
    if (!(skin && skin->size() == count && count <= kShortText &&
          SameShortBytes(skin->data(), text, count)))
        FillText(skin, reinterpret_cast<const char*>(text), count);
}

// Fills `slot` from the head of a slot in a message that ends at `end`, checked to hold its
// text.
void FillSlot(SlotData& slot, const std::uint8_t* head, std::size_t length,
              const std::uint8_t* end) {
    CopyFields(slot, head);
    const std::uint8_t* const text = head + kSlotHeadBytes;
    if (length <= 1)
        FillNoOrEmptyText(slot.activeSkinName, length);
    else if (length - 1 > kShortText || end - text >= std::ptrdiff_t(kShortText))
        FillFittingText(slot.activeSkinName, text, length - 1);
    else
        FillText(slot.activeSkinName, reinterpret_cast<const char*>(text), length - 1);
}
}  // namespace

void GeneratedNetworkCode::_Write_SlotData(NetWriter& writer,
                                           const std::shared_ptr<SlotData>& value) {
    if (!value) {
        writer.WriteFlag(false);
        return;
    }
    if (TextBytes(*value) > engine::kMaxTextBytes) {
        writer.WriteText(value->activeSkinName);  // fails the writer
        return;
    }
    const std::size_t bytes = kSlotHeadBytes + TextBytes(*value);
    std::uint8_t* const out = writer.Extend(bytes);
    StoreSlot(out, out + bytes, value.get());
}

std::shared_ptr<SlotData> GeneratedNetworkCode::_Read_SlotData(NetReader& reader) {
    return ReadRecord<SlotData>(reader, [&](SlotData& slot) {
        slot.slotIndex = reader.ReadInt32();
        slot.itemId = reader.ReadInt32();
        slot.amount = reader.ReadInt32();
        slot.itemHealth = reader.ReadInt32();
        slot.ammo = reader.ReadInt32();
        slot.activeSkinName = reader.ReadText();
    });
}

void GeneratedNetworkCode::_Write_MemberInfo(NetWriter& writer,
                                             const std::shared_ptr<MemberInfo>& value) {
    writer.WriteFlag(value != nullptr);
    if (!value) return;
    writer.WriteText(value->AccountId);
    writer.WriteText(value->NickName);
}

std::shared_ptr<MemberInfo> GeneratedNetworkCode::_Read_MemberInfo(NetReader& reader) {
    return ReadRecord<MemberInfo>(reader, [&](MemberInfo& member) {
        member.AccountId = reader.ReadText();
        member.NickName = reader.ReadText();
    });
}

void GeneratedNetworkCode::_Write_TeamInfoClient(NetWriter& writer,
                                                 const std::shared_ptr<TeamInfoClient>& value) {
    writer.WriteFlag(value != nullptr);
    if (!value) return;
    writer.WriteText(value->owner);
    WriteMemberInfoList(writer, value->members);
    writer.WriteText(value->ownerNick);
    writer.WriteFlag(value->isOwn);
}

std::shared_ptr<TeamInfoClient> GeneratedNetworkCode::_Read_TeamInfoClient(NetReader& reader) {
    return ReadRecord<TeamInfoClient>(reader, [&](TeamInfoClient& team) {
        team.owner = reader.ReadText();
        team.members = ReadMemberInfoList(reader);
        team.ownerNick = reader.ReadText();
        team.isOwn = reader.ReadFlag();
    });
}

void GeneratedNetworkCode::_Write_ClothWithSlotForSync(
    NetWriter& writer, const std::shared_ptr<ClothWithSlotForSync>& value) {
    writer.WriteFlag(value != nullptr);
    if (!value) return;
    writer.WriteInt32(value->itemId);
    writer.WriteInt32(value->slotIndex);
}

std::shared_ptr<ClothWithSlotForSync> GeneratedNetworkCode::_Read_ClothWithSlotForSync(
    NetReader& reader) {
    return ReadRecord<ClothWithSlotForSync>(reader, [&](ClothWithSlotForSync& cloth) {
        cloth.itemId = reader.ReadInt32();
        cloth.slotIndex = reader.ReadInt32();
    });
}

void GeneratedNetworkCode::_Write_SleepingBagInfoForClient(
    NetWriter& writer, const std::shared_ptr<SleepingBagInfoForClient>& value) {
    writer.WriteFlag(value != nullptr);
    if (!value) return;
    writer.WriteVector(value->targetPos);
    writer.WriteFlag(value->_isOnCoolDown);
    writer.WriteInt32(value->_coolDownTime);
    writer.WriteUInt32(value->_sbNetId);
}

std::shared_ptr<SleepingBagInfoForClient> GeneratedNetworkCode::_Read_SleepingBagInfoForClient(
    NetReader& reader) {
    return ReadRecord<SleepingBagInfoForClient>(reader, [&](SleepingBagInfoForClient& bag) {
        bag.targetPos = reader.ReadVector();
        bag._isOnCoolDown = reader.ReadFlag();
        bag._coolDownTime = reader.ReadInt32();
        bag._sbNetId = reader.ReadUInt32();
    });
}

void GeneratedNetworkCode::WriteSlotDataList(NetWriter& writer, const SlotDataList& value) {
    if (!value.HasList()) {
        writer.WriteCount(std::nullopt);
        return;
    }
    writer.WriteCount(value.Size());
    if (writer.Failed()) return;
    // Lists carry thousands of slots: they are written in one walk into a block with room for
    // every head and some texts, which grows when the texts need more; what is left over is
    // given back at the end. Room is checked once per run of slots, not per slot.
    const std::span<const SlotData> records = value.Records();
    const std::span<const std::uint8_t> present = value.Presence();
    const std::size_t first = writer.Size();
    std::uint8_t* out = writer.Extend(records.size() * kSlotHeadBytes + kTextRoom);
    std::uint8_t* end = out + (writer.Size() - first);
    for (std::size_t run = 0; run < records.size(); run += kRunSlots) {
        const std::size_t runEnd = std::min(records.size(), run + kRunSlots);
        if (std::size_t(end - out) < (runEnd - run) * kSlotRoom)
            std::tie(out, end) = MakeRoom(writer, out, end, (runEnd - run) * kSlotRoom);
        for (std::size_t i = run; i < runEnd; ++i) {
            const SlotData& slot = records[i];
            const engine::NetText& skin = slot.activeSkinName;
            const std::string& text = skin ? *skin : kNoText;
            const std::size_t textBytes = text.size();
            if (textBytes > kShortText) [[unlikely]] {
                const SlotData* const record = present[i] ? &slot : nullptr;
                if (record && textBytes > engine::kMaxTextBytes) {
                    writer.Trim(writer.Size() - first);
                    writer.WriteText(skin);  // fails the writer
                    return;
                }
                const std::size_t need = (record ? textBytes : 0) + (runEnd - i) * kSlotRoom;
                if (std::size_t(end - out) < need)
                    std::tie(out, end) = MakeRoom(writer, out, end, need);
                out = StoreSlot(out, end, record);
                continue;
            }
            StoreShortSlot(out, present[i] != 0, slot, skin ? textBytes + 1 : 0, text.data());
            out += present[i] ? kSlotHeadBytes + textBytes : 1;
        }
    }
    writer.Trim(std::size_t(end - out));
}

SlotDataList GeneratedNetworkCode::ReadSlotDataList(NetReader& reader) {
    SlotDataList list;
    ReadSlotDataListInto(reader, list);
    return list;
}

void GeneratedNetworkCode::ReadSlotDataListInto(NetReader& reader, SlotDataList& list) {
    const auto count = reader.ReadCount(NetCodec<std::shared_ptr<SlotData>>::kMinBytes);
    if (!count) {
        list.SetNoList();
        return;
    }
    // A list grows only for slots the message really holds: before it grows, the bytes are
    // checked to hold them all.
    if (*count > list.Size() && !WalkSlots(Unread(reader), *count, [](auto...) {})) {
        reader.Fail();
        list.SetNoList();
        return;
    }
    list.Resize(*count);
    // Held apart from the list, so that the walk's byte stores do not make it reload them.
    SlotData* const records = list.Records().data();
    std::uint8_t* const present = list.Presence().data();
    const std::span<const std::uint8_t> bytes = Unread(reader);
    const std::uint8_t* in = bytes.data();
    const std::uint8_t* const end = in + bytes.size();
    // While a slot with a short text fits in what is left, one check covers every read of the
    // slot; a long text checks its own bytes. The last slots, and a long text that does not
    // fit, go to the careful walk below.
    std::size_t i = 0;
    for (; i < *count && std::size_t(end - in) >= kSlotRoom; ++i) {
        if (*in == 0) {
            present[i] = 0;
            ++in;
            continue;
        }
        present[i] = 1;
        SlotData& slot = records[i];
        CopyFields(slot, in);
        const std::size_t length = in[21] | std::size_t(in[22]) << 8;
        // Most slots have no text or an empty one: a branch on that lets the next slot's place
        // be predicted instead of waiting for this length to load.
        if (length <= 1) [[likely]] {
            if (!HoldsNoOrEmptyText(slot.activeSkinName, length)) [[unlikely]]
                FillNoOrEmptyText(slot.activeSkinName, length);
            in += kSlotHeadBytes;
            continue;
        }
        const std::size_t textBytes = length - 1;
        if (textBytes > kShortText && std::size_t(end - in) - kSlotHeadBytes < textBytes) break;
        FillFittingText(slot.activeSkinName, in + kSlotHeadBytes, textBytes);
        in += kSlotHeadBytes + textBytes;
    }
    const auto used = WalkSlots({in, end}, *count - i,
                                [&](std::size_t j, const std::uint8_t* head, std::size_t length) {
                                    present[i + j] = head != nullptr;
                                    if (head) FillSlot(records[i + j], head, length, end);
                                });
    if (!used) {
        reader.Fail();
        list.SetNoList();
        return;
    }
    reader.Take(std::size_t(in - bytes.data()) + *used);
}

void GeneratedNetworkCode::WriteMemberInfoList(NetWriter& writer, const MemberInfoList& value) {
    NetCodec<MemberInfoList>::Write(writer, value);
}

MemberInfoList GeneratedNetworkCode::ReadMemberInfoList(NetReader& reader) {
    return NetCodec<MemberInfoList>::Read(reader);
}

void GeneratedNetworkCode::WriteClothList(NetWriter& writer, const ClothList& value) {
    NetCodec<ClothList>::Write(writer, value);
}

ClothList GeneratedNetworkCode::ReadClothList(NetReader& reader) {
    return NetCodec<ClothList>::Read(reader);
}

void GeneratedNetworkCode::WriteSleepingBagList(NetWriter& writer, const SleepingBagList& value) {
    NetCodec<SleepingBagList>::Write(writer, value);
}

SleepingBagList GeneratedNetworkCode::ReadSleepingBagList(NetReader& reader) {
    return NetCodec<SleepingBagList>::Read(reader);
}

void GeneratedNetworkCode::WriteIntArray(NetWriter& writer, const IntArray& value) {
    NetCodec<IntArray>::Write(writer, value);
}

IntArray GeneratedNetworkCode::ReadIntArray(NetReader& reader) {
    return NetCodec<IntArray>::Read(reader);
}

void GeneratedNetworkCode::WritePointList(NetWriter& writer, const PointList& value) {
    NetCodec<PointList>::Write(writer, value);
}

PointList GeneratedNetworkCode::ReadPointList(NetReader& reader) {
    return NetCodec<PointList>::Read(reader);
}

}  // namespace game
