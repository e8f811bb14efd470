#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetWriter.hpp"
#include "game/core/ClothWithSlotForSync.hpp"
#include "game/core/MemberInfo.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"
#include "game/core/SlotData.hpp"
#include "game/core/SlotDataList.hpp"
#include "game/core/TeamInfoClient.hpp"

namespace game {

using IntArray = std::optional<std::vector<std::int32_t>>;
using PointList = std::optional<std::vector<engine::Vec3>>;

// The wire form of the shared records. A record is a presence flag, then its fields in order;
// a list or array an int32 count (-1 for none), then its elements. A writer refuses texts over
// 65,534 bytes and lists over 16,777,216 elements by failing the message; a reader fails on the
// same limits and on running out of bytes (see NetWriter and NetReader).
// Remote-call parameters of these types travel in this form (the NetCodec specialisations
// below).
class GeneratedNetworkCode {
public:
    static void _Write_SlotData(engine::NetWriter& writer, const std::shared_ptr<SlotData>& value);
    static std::shared_ptr<SlotData> _Read_SlotData(engine::NetReader& reader);
    static void _Write_MemberInfo(engine::NetWriter& writer,
                                  const std::shared_ptr<MemberInfo>& value);
    static std::shared_ptr<MemberInfo> _Read_MemberInfo(engine::NetReader& reader);
    static void _Write_TeamInfoClient(engine::NetWriter& writer,
                                      const std::shared_ptr<TeamInfoClient>& value);
    static std::shared_ptr<TeamInfoClient> _Read_TeamInfoClient(engine::NetReader& reader);
    static void _Write_ClothWithSlotForSync(engine::NetWriter& writer,
                                            const std::shared_ptr<ClothWithSlotForSync>& value);
    static std::shared_ptr<ClothWithSlotForSync> _Read_ClothWithSlotForSync(
        engine::NetReader& reader);
    static void _Write_SleepingBagInfoForClient(
        engine::NetWriter& writer, const std::shared_ptr<SleepingBagInfoForClient>& value);
    static std::shared_ptr<SleepingBagInfoForClient> _Read_SleepingBagInfoForClient(
        engine::NetReader& reader);

    static void WriteSlotDataList(engine::NetWriter& writer, const SlotDataList& value);
    static SlotDataList ReadSlotDataList(engine::NetReader& reader);
    // ReadSlotDataList into a list kept from an earlier read: its records and their texts are
    // written over in place; the result is the same as a fresh read (no list, absent elements).
    static void ReadSlotDataListInto(engine::NetReader& reader, SlotDataList& list);
    static void WriteMemberInfoList(engine::NetWriter& writer, const MemberInfoList& value);
    static MemberInfoList ReadMemberInfoList(engine::NetReader& reader);
    static void WriteClothList(engine::NetWriter& writer, const ClothList& value);
    static ClothList ReadClothList(engine::NetReader& reader);
    static void WriteSleepingBagList(engine::NetWriter& writer, const SleepingBagList& value);
    static SleepingBagList ReadSleepingBagList(engine::NetReader& reader);
    static void WriteIntArray(engine::NetWriter& writer, const IntArray& value);
    static IntArray ReadIntArray(engine::NetReader& reader);
    static void WritePointList(engine::NetWriter& writer, const PointList& value);
    static PointList ReadPointList(engine::NetReader& reader);
};

}  // namespace game

namespace engine {

// Records as remote-call parameters; lists of them and arrays use the layer's list form with
// these as elements, which is exactly the form of the list writers above.
#define FH_RECORD_CODEC(Record)                                                   \
    template <>                                                                   \
    struct NetCodec<std::shared_ptr<game::Record>> {                              \
        static std::string Name() { return #Record; }                             \
        static constexpr std::size_t kMinBytes = 1;                               \
        static void Write(NetWriter& w, const std::shared_ptr<game::Record>& v) { \
            game::GeneratedNetworkCode::_Write_##Record(w, v);                    \
        }                                                                         \
        static std::shared_ptr<game::Record> Read(NetReader& r) {                 \
            return game::GeneratedNetworkCode::_Read_##Record(r);                 \
        }                                                                         \
    };
FH_RECORD_CODEC(SlotData)
FH_RECORD_CODEC(MemberInfo)
FH_RECORD_CODEC(TeamInfoClient)
FH_RECORD_CODEC(ClothWithSlotForSync)
FH_RECORD_CODEC(SleepingBagInfoForClient)
#undef FH_RECORD_CODEC

// Slot lists carry whole inventories and containers: as remote-call parameters they take the
// list writer's single block and the reader's direct decode, in the same bytes as the layer's
// list form.
template <>
struct NetCodec<game::SlotDataList> {
    static std::string Name() { return "list<SlotData>"; }
    static constexpr std::size_t kMinBytes = 4;
    static void Write(NetWriter& w, const game::SlotDataList& v) {
        game::GeneratedNetworkCode::WriteSlotDataList(w, v);
    }
    static game::SlotDataList Read(NetReader& r) {
        return game::GeneratedNetworkCode::ReadSlotDataList(r);
    }
};

}  // namespace engine
