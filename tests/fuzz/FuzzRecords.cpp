// Every reader of the shared records on arbitrary bytes; whatever decodes must encode back to
// the bytes it was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "game/core/GeneratedNetworkCode.hpp"

namespace {

using engine::NetReader;
using engine::NetWriter;
using G = game::GeneratedNetworkCode;

template <auto read, auto write>
void Check(const std::uint8_t* data, std::size_t size) {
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
        !std::ranges::equal(rewritten.Bytes(), writer.Bytes()) || writer.Size() != used)
        std::abort();
}

// Decoding into the list kept from a decode of other bytes gives what a fresh decode gives.
void CheckKeptSlotList(const std::uint8_t* data, std::size_t size) {
    const std::size_t half = size / 2;
    NetReader first(std::span<const std::uint8_t>(data, half));
    game::SlotDataList kept = G::ReadSlotDataList(first);
    NetReader fresh(std::span<const std::uint8_t>(data + half, size - half));
    const game::SlotDataList expected = G::ReadSlotDataList(fresh);
    NetReader reused(std::span<const std::uint8_t>(data + half, size - half));
    G::ReadSlotDataListInto(reused, kept);
    NetWriter a, b;
    G::WriteSlotDataList(a, expected);
    G::WriteSlotDataList(b, kept);
    if (fresh.Failed() != reused.Failed() || !std::ranges::equal(a.Bytes(), b.Bytes()))
        std::abort();
}

// The first byte picks the reader.
constexpr void (*kChecks[])(const std::uint8_t*, std::size_t) = {
    Check<G::_Read_SlotData, G::_Write_SlotData>,
    Check<G::_Read_MemberInfo, G::_Write_MemberInfo>,
    Check<G::_Read_TeamInfoClient, G::_Write_TeamInfoClient>,
    Check<G::_Read_ClothWithSlotForSync, G::_Write_ClothWithSlotForSync>,
    Check<G::_Read_SleepingBagInfoForClient, G::_Write_SleepingBagInfoForClient>,
    Check<G::ReadSlotDataList, G::WriteSlotDataList>,
    Check<G::ReadMemberInfoList, G::WriteMemberInfoList>,
    Check<G::ReadClothList, G::WriteClothList>,
    Check<G::ReadSleepingBagList, G::WriteSleepingBagList>,
    Check<G::ReadIntArray, G::WriteIntArray>,
    Check<G::ReadPointList, G::WritePointList>,
    CheckKeptSlotList,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kChecks[data[0] % std::size(kChecks)](data + 1, size - 1);
    return 0;
}
