#include "game/core/GeneratedNetworkCode.hpp"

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
}  // namespace

void GeneratedNetworkCode::_Write_SlotData(NetWriter& writer,
                                           const std::shared_ptr<SlotData>& value) {
    writer.WriteFlag(value != nullptr);
    if (!value) return;
    writer.WriteInt32(value->slotIndex);
    writer.WriteInt32(value->itemId);
    writer.WriteInt32(value->amount);
    writer.WriteInt32(value->itemHealth);
    writer.WriteInt32(value->ammo);
    writer.WriteText(value->activeSkinName);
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
    NetCodec<SlotDataList>::Write(writer, value);
}

SlotDataList GeneratedNetworkCode::ReadSlotDataList(NetReader& reader) {
    return NetCodec<SlotDataList>::Read(reader);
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
