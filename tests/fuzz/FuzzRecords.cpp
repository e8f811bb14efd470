// Every reader of the shared records on arbitrary bytes; whatever decodes must encode back to
// the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/core/GeneratedNetworkCode.hpp"

namespace {

using engine::NetReader;
using engine::NetWriter;
using G = game::GeneratedNetworkCode;

template <class Read, class Write>
void Check(const std::uint8_t* data, std::size_t size, Read read, Write write) {
    NetReader reader(std::span<const std::uint8_t>(data, size));
    auto value = read(reader);
    if (reader.Failed()) return;
    NetWriter writer;
    write(writer, value);
    const std::size_t used = size - reader.Remaining();
    // Flags read any non-zero byte as true, so compare the re-read, not the raw bytes.
    NetReader again(writer.Bytes());
    auto reread = read(again);
    NetWriter rewritten;
    write(rewritten, reread);
    if (writer.Failed() || again.Failed() || !again.AtEnd() ||
        rewritten.Bytes() != writer.Bytes() || writer.Size() != used)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t which = data[0] % 11;
    ++data;
    --size;
    switch (which) {
        case 0:
            Check(data, size, G::_Read_SlotData, G::_Write_SlotData);
            break;
        case 1:
            Check(data, size, G::_Read_MemberInfo, G::_Write_MemberInfo);
            break;
        case 2:
            Check(data, size, G::_Read_TeamInfoClient, G::_Write_TeamInfoClient);
            break;
        case 3:
            Check(data, size, G::_Read_ClothWithSlotForSync, G::_Write_ClothWithSlotForSync);
            break;
        case 4:
            Check(data, size, G::_Read_SleepingBagInfoForClient,
                  G::_Write_SleepingBagInfoForClient);
            break;
        case 5:
            Check(data, size, G::ReadSlotDataList, G::WriteSlotDataList);
            break;
        case 6:
            Check(data, size, G::ReadMemberInfoList, G::WriteMemberInfoList);
            break;
        case 7:
            Check(data, size, G::ReadClothList, G::WriteClothList);
            break;
        case 8:
            Check(data, size, G::ReadSleepingBagList, G::WriteSleepingBagList);
            break;
        case 9:
            Check(data, size, G::ReadIntArray, G::WriteIntArray);
            break;
        case 10:
            Check(data, size, G::ReadPointList, G::WritePointList);
            break;
    }
    return 0;
}
