#include "game/core/GeneratedNetworkCode.hpp"

#include <cstring>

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

// A slot's presence flag and its five int32 fields.
constexpr std::size_t kSlotFixedBytes = 21;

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

// Bytes of a slot in the wire form, its text within the limit.
std::size_t SlotBytes(const SlotData* slot) {
    if (!slot) return 1;
    return kSlotFixedBytes + 2 + (slot->activeSkinName ? slot->activeSkinName->size() : 0);
}

bool TextFits(const SlotData* slot) {
    return !slot || !slot->activeSkinName || slot->activeSkinName->size() <= engine::kMaxTextBytes;
}

// A slot of a list as it lies in the message: its five fields and its text's length as one
// block, then the text.
struct SlotInBytes {
    bool present = false;
    const std::uint8_t* fields = nullptr;
    const std::uint8_t* text = nullptr;
    std::size_t length = 0;  // the text's length field: 0 for no text, else its bytes + 1
};

// Takes the next slot's bytes; false (the reader failed) when they run out.
bool TakeSlot(NetReader& reader, SlotInBytes& slot) {
    const std::uint8_t* flag = reader.Take(1);
    if (!flag) return false;
    slot.present = *flag != 0;
    if (!slot.present) return true;
    slot.fields = reader.Take(kSlotFixedBytes - 1 + 2);
    if (!slot.fields) return false;
    slot.length = slot.fields[20] | std::size_t(slot.fields[21]) << 8;
    slot.text = slot.length > 1 ? reader.Take(slot.length - 1) : slot.fields;
    return slot.text != nullptr;
}

void FillSlot(SlotData& slot, const SlotInBytes& in) {
    slot.slotIndex = LoadInt32(in.fields);
    slot.itemId = LoadInt32(in.fields + 4);
    slot.amount = LoadInt32(in.fields + 8);
    slot.itemHealth = LoadInt32(in.fields + 12);
    slot.ammo = LoadInt32(in.fields + 16);
    engine::NetText& skin = slot.activeSkinName;
    const auto* text = reinterpret_cast<const char*>(in.text);
    if (in.length == 0)
        skin.reset();
    else if (!skin)
        skin.emplace(text, in.length - 1);
    else
        skin->assign(text, in.length - 1);
}

// Writes a slot whose text fits at `out`; answers the end of what it wrote.
std::uint8_t* StoreSlot(std::uint8_t* out, const SlotData* slot) {
    if (!slot) {
        *out = 0;
        return out + 1;
    }
    out[0] = 1;
    StoreInt32(out + 1, slot->slotIndex);
    StoreInt32(out + 5, slot->itemId);
    StoreInt32(out + 9, slot->amount);
    StoreInt32(out + 13, slot->itemHealth);
    StoreInt32(out + 17, slot->ammo);
    const engine::NetText& skin = slot->activeSkinName;
    const std::size_t textBytes = skin ? skin->size() : 0;
    const std::uint16_t length = skin ? static_cast<std::uint16_t>(textBytes + 1) : 0;
    out[21] = static_cast<std::uint8_t>(length);
    out[22] = static_cast<std::uint8_t>(length >> 8);
    if (textBytes) std::memcpy(out + 23, skin->data(), textBytes);
    return out + 23 + textBytes;
}
}  // namespace

void GeneratedNetworkCode::_Write_SlotData(NetWriter& writer,
                                           const std::shared_ptr<SlotData>& value) {
    if (!TextFits(value.get())) {
        // WriteText fails the writer on the text over the limit.
        writer.WriteFlag(true);
        for (int field = 0; field < 5; ++field) writer.WriteInt32(0);
        writer.WriteText(value->activeSkinName);
        return;
    }
    StoreSlot(writer.Extend(SlotBytes(value.get())), value.get());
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
    if (!value) {
        writer.WriteCount(std::nullopt);
        return;
    }
    writer.WriteCount(value->size());
    if (writer.Failed()) return;
    // Lists carry thousands of slots: the whole list goes in as one block of its exact size.
    std::size_t bytes = 0;
    for (const std::shared_ptr<SlotData>& slot : *value) {
        if (!TextFits(slot.get())) {
            for (const std::shared_ptr<SlotData>& each : *value) _Write_SlotData(writer, each);
            return;
        }
        bytes += SlotBytes(slot.get());
    }
    std::uint8_t* out = writer.Extend(bytes);
    for (const std::shared_ptr<SlotData>& slot : *value) out = StoreSlot(out, slot.get());
}

SlotDataList GeneratedNetworkCode::ReadSlotDataList(NetReader& reader) {
    const auto count = reader.ReadCount(NetCodec<std::shared_ptr<SlotData>>::kMinBytes);
    if (!count) return std::nullopt;
    // Every record of the list lives in one allocation that the elements share: thousands of
    // slots cost one allocation, not one each. A first walk checks the bytes and counts them,
    // so that the allocation is never larger than the records the message holds.
    NetReader walk = reader;
    std::size_t present = 0;
    SlotInBytes slot;
    for (std::size_t i = 0; i < *count; ++i) {
        if (!TakeSlot(walk, slot)) {
            reader.Fail();
            return std::nullopt;
        }
        present += slot.present;
    }
    const std::shared_ptr<SlotData[]> records = std::make_shared<SlotData[]>(present);
    std::vector<std::shared_ptr<SlotData>> slots(*count);
    std::size_t next = 0;
    for (std::shared_ptr<SlotData>& element : slots) {
        TakeSlot(reader, slot);
        if (!slot.present) continue;
        SlotData& record = records[next++];
        FillSlot(record, slot);
        element = std::shared_ptr<SlotData>(records, &record);
    }
    return slots;
}

void GeneratedNetworkCode::ReadSlotDataListInto(NetReader& reader, SlotDataList& list) {
    const auto count = reader.ReadCount(NetCodec<std::shared_ptr<SlotData>>::kMinBytes);
    if (!count) {
        list.reset();
        return;
    }
    if (!list) list.emplace();
    std::vector<std::shared_ptr<SlotData>>& slots = *list;
    slots.resize(*count);
    SlotInBytes bytes;
    for (std::shared_ptr<SlotData>& slot : slots) {
        if (!TakeSlot(reader, bytes)) break;
        if (!bytes.present) {
            slot.reset();
            continue;
        }
        // A record someone else still holds is left alone.
        if (!slot || slot.use_count() != 1) slot = std::make_shared<SlotData>();
        FillSlot(*slot, bytes);
    }
    if (reader.Failed()) list.reset();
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
