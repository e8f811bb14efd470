// Encoding and decoding a 1,000-slot list, against copying the same bytes with memcpy.
// The headline ratio decodes into the storage of the previous decode; a remote call's list
// argument decodes into fresh storage.
//
// Figures (Release, loaded shared machine, medians of 5 repetitions, three back-to-back runs of
// `bench_net_encoding --benchmark_repetitions=5 --benchmark_report_aggregates_only=true`):
//   headline, fresh writer per round, block codec with a call per record: 18.0 us, 0.034 x memcpy
//   headline, kept writer, same codec:                     12.6-23.4 us, 0.028-0.042 x memcpy
//   headline, kept writer, inline block walk:                8.4-9.2 us, 0.055-0.063 x memcpy
//   encode alone 4.4-5.3 us, decode into the kept list 4.1-4.9 us; memcpy of the 25 KB 0.56 us;
//   call argument 25.7 -> 22.6 us; fresh decode 20.5 -> 17.5 us.
// Records side by side in one array (one presence byte each) instead of a shared record per
// slot; the writer walks them once into a block that grows only for texts; short texts copied
// and compared as 16-byte words. Three alternating runs of the old and the new binary:
//   headline                  7.9-9.2 us, 0.057-0.058 x memcpy -> 5.2-5.3 us, 0.087-0.10 x
//   encode                    4.0-4.8 us -> 2.7-2.8 us
//   decode into the kept list 3.9-4.5 us -> 2.4-2.6 us
//   call argument             21.4-24.0 us -> 11.2-13.9 us; fresh decode 17.9-18.7 -> 8.2-8.8 us
//   memcpy of the 25 KB       0.47-0.53 us
// What bounds it now: a record is 64 bytes (five integers, padding and an optional text of 40
// bytes) against 23-32 bytes of message, and each slot's place in the message depends on the
// text length before it, so each side spends some 7 cycles a slot; 0.3 x memcpy would leave
// about 2. The writer's buffer also zero-fills the block before it is written (8 % of encode).
// A cleared writer keeps its room and writes over it (no zero-fill, 0.4 us of a 25 KB block);
// the writer makes room once per 64 slots and writes a slot with a text of up to 16 bytes in
// four stores; the reader checks its bytes once per slot while a whole slot fits and keeps
// an empty text with one compare. Old and new codec alternating in one process, 40,000
// rounds, three runs, min / tenth percentile:
//   encode                    2.70-2.78 / 2.76-2.86 us -> 2.03-2.06 / 2.10-2.16 us
//   decode into the kept list 2.30-2.32 / 2.37-2.40 us -> 2.02-2.05 / 2.08-2.18 us
//   memcpy of the 25 KB       0.58-0.62 / 0.64-0.67 us
// This binary, three alternating runs of the old and the new (medians, loaded machine):
//   headline 5.6-10.5 us, 0.062-0.10 x memcpy -> 4.4-6.3 us, 0.095-0.12 x
//   encode 3.2-3.5 us -> 2.1-2.6 us; decode into the kept list 2.6-3.9 -> 2.2-3.0 us
// What bounds it: a loop that only moves each slot's flag, five integers and length between
// 64-byte records and the message, with no texts and no checks, takes 1.5 us to encode and
// 1.7 us to decode here (0.18 x memcpy for the pair), about the same at 24-byte records; the
// codec now spends some 20 instructions a slot a side against that loop's 10, so 0.3 x
// memcpy needs several slots per instruction (vector code), not a leaner loop.
// Integrated, the quiet machine (load average 1), medians of 5: headline 4.57 us, 0.12 x memcpy;
// encode 2.65 us, decode into the kept list 3.55 us, memcpy 0.52 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "game/core/GeneratedNetworkCode.hpp"

namespace {

using game::GeneratedNetworkCode;

game::SlotDataList ThousandSlots() {
    game::SlotDataList slots;
    for (int i = 0; i < 1000; ++i) {
        game::SlotData slot;
        slot.slotIndex = i;
        slot.itemId = i % 60;
        slot.amount = 1 + i % 100;
        slot.itemHealth = i % 3 ? 100 : -1;
        slot.ammo = -1;
        slot.activeSkinName = i % 4 ? std::string() : std::string("Camo Skin");
        slots.Add(slot);
    }
    return slots;
}

// Bytes per second of memcpy for blocks of `size`, measured now.
double MemcpyRate(std::size_t size) {
    std::vector<std::uint8_t> from(size, 1), to(size);
    const int rounds = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return double(size) * rounds / seconds;
}

// One encode into a writer kept from the previous round, as sends borrow a pooled writer, and
// one decode into the list kept from the previous round, as a receiver that keeps its copy does.
std::size_t EncodeDecode(const game::SlotDataList& slots, engine::NetWriter& writer,
                         game::SlotDataList& decoded) {
    writer.Clear();
    GeneratedNetworkCode::WriteSlotDataList(writer, slots);
    engine::NetReader reader(writer.Bytes());
    GeneratedNetworkCode::ReadSlotDataListInto(reader, decoded);
    benchmark::DoNotOptimize(decoded);
    return writer.Size();
}

// Bytes per second of encoding and decoding, measured now.
double EncodeDecodeRate(const game::SlotDataList& slots) {
    const int rounds = 2000;
    std::size_t bytes = 0;
    engine::NetWriter writer;
    game::SlotDataList decoded;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) bytes = EncodeDecode(slots, writer, decoded);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return double(bytes) * rounds / seconds;
}

void BM_SlotDataListEncodeDecode(benchmark::State& state) {
    const game::SlotDataList slots = ThousandSlots();
    std::size_t bytes = 0;
    engine::NetWriter writer;
    game::SlotDataList decoded;
    for (auto _ : state) bytes = EncodeDecode(slots, writer, decoded);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["message_bytes"] = static_cast<double>(bytes);
    // Both rates measured side by side in this run.
    state.counters["ratio_to_memcpy"] = EncodeDecodeRate(slots) / MemcpyRate(bytes);
}
BENCHMARK(BM_SlotDataListEncodeDecode);

// A remote call's list argument: encoded and decoded by its parameter codec into fresh storage,
// as the call dispatch does.
std::size_t CallArgument(const game::SlotDataList& slots) {
    using Codec = engine::NetCodec<game::SlotDataList>;
    engine::NetWriter writer;
    Codec::Write(writer, slots);
    engine::NetReader reader(writer.Bytes());
    game::SlotDataList decoded = Codec::Read(reader);
    benchmark::DoNotOptimize(decoded);
    return writer.Size();
}

void BM_SlotDataListAsCallArgument(benchmark::State& state) {
    const game::SlotDataList slots = ThousandSlots();
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) bytes = CallArgument(slots);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["ratio_to_memcpy"] =
        double(bytes) * double(state.iterations()) / seconds / MemcpyRate(bytes);
}
BENCHMARK(BM_SlotDataListAsCallArgument);

// Encoding alone, into a kept writer.
void BM_SlotDataListEncode(benchmark::State& state) {
    const game::SlotDataList slots = ThousandSlots();
    engine::NetWriter writer;
    for (auto _ : state) {
        writer.Clear();
        GeneratedNetworkCode::WriteSlotDataList(writer, slots);
        benchmark::DoNotOptimize(writer.Bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.Size()));
}
BENCHMARK(BM_SlotDataListEncode);

// Decoding alone, into the list kept from the previous round.
void BM_SlotDataListDecodeKept(benchmark::State& state) {
    engine::NetWriter writer;
    GeneratedNetworkCode::WriteSlotDataList(writer, ThousandSlots());
    game::SlotDataList decoded;
    for (auto _ : state) {
        engine::NetReader reader(writer.Bytes());
        GeneratedNetworkCode::ReadSlotDataListInto(reader, decoded);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.Size()));
}
BENCHMARK(BM_SlotDataListDecodeKept);

// Decoding alone into fresh storage.
void BM_SlotDataListDecodeFresh(benchmark::State& state) {
    engine::NetWriter writer;
    GeneratedNetworkCode::WriteSlotDataList(writer, ThousandSlots());
    for (auto _ : state) {
        engine::NetReader reader(writer.Bytes());
        auto decoded = GeneratedNetworkCode::ReadSlotDataList(reader);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.Size()));
}
BENCHMARK(BM_SlotDataListDecodeFresh);

// The same bytes through memcpy, for the ratio.
void BM_MemcpySameBytes(benchmark::State& state) {
    engine::NetWriter writer;
    GeneratedNetworkCode::WriteSlotDataList(writer, ThousandSlots());
    std::vector<std::uint8_t> to(writer.Size());
    for (auto _ : state) {
        std::memcpy(to.data(), writer.Bytes().data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * to.size()));
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

BENCHMARK_MAIN();
