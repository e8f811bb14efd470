// Cabinets and upkeep on the server, on the shipped templates: the half-hourly pass over 200
// cabinets of 500 claimed blocks each (one frame's budget at 60 frames a second is 16.7 ms), a
// cabinet's claim search among 10,000 and 100,000 other blocks (the cost should hardly grow), a
// pass that destroys 500 or 5,000 blocks with the end-of-frame removals (about linear), and the
// area rule: 500 players asking 10 times a second inside a 2,000-block base (one frame's share
// within 5 ms), and one question among 10,000 and 100,000 world blocks (hardly growing).
//
// Release, shared loaded machine, medians of 5 repetitions, before -> after the kept daily
// costs with one walk per cabinet and the rebuilt tree of settled colliders (old and new
// binaries run back to back):
//   upkeep pass, paid        20.8 ms -> 15.0 ms (goal 16.7 ms)
//   upkeep pass, unpaid      35.4 ms -> 33.8 ms (every claimed block takes damage)
//   destroying pass          0.90 / 30.4 ms, ratio 34 -> 1.14 / 22.2 ms, ratio 19 (goal 12);
//                            a second run 1.05 / 33.5 ms, ratio 32 -> 1.09 / 29.2 ms, ratio 27
//   claim search             12.7 / 13.0 us, ratio 0.97 -> 13.4 / 13.5 us, ratio 0.98
// The tree's removals fell from about a fifth of the destroying pass to a fourteenth; what the
// pass still gains per block with the count lies in the frame's removal of the objects (freeing
// them and their components), spread over many steps.
//
// Then, before -> after the removal's work lists that keep their room, each object freed through
// its kept place in the world's list, and the block list's leavers in one sorted list (three
// back-to-back pairs, --benchmark_filter=Destroy, medians of 5):
//   destroying pass          1.21 / 40.9 ms, ratio 34 -> 1.04 / 30.8 ms, ratio 30
//                            1.38 / 36.6 ms, ratio 27 -> 1.12 / 23.3 ms, ratio 21
//                            1.47 / 38.2 ms, ratio 26 -> 1.24 / 25.4 ms, ratio 20
// Most of the gain at 5,000 is the allocator's merge of the small blocks the removal gives back
// (about a quarter of the old pass's samples): it ran at the pass's next large request and now runs
// at the one after the frame (here the scene's teardown). What remains grows with memory, not work:
// a scene holds about 7 KB a block, so 500 blocks stay in the shared cache and 5,000 do not; with
// the cache flushed before the timed step, 500 blocks cost 2.5 to 3.2 ms and 5,000 about 33 ms,
// a ratio of 11 to 14.
//
// Then, before -> after blocks that share one read-only copy of their template's authored values
// (names, template keys, upgrade steps, child paths: eight strings and lists a block before),
// colliders' physics records in a pool of fixed blocks (before one allocation and one table node
// each), the block list's and the grid's bookkeeping kept on the block (before two table nodes),
// a parent without children keeping no room for them, and the upkeep pass's block list kept from
// pass to pass. BM_BlockFootprint, 2,000 foundations once their probes have gone:
//   live allocations a block   37.5 -> 26.5
//   heap bytes a block         4.76 KB -> 4.69 KB; 0.62 KB of it now the probes' former places
//                              in the collider pool, which the next colliders take
//   the record (BlockInfo)     736 B -> 560 B
// What a foundation held before, by kind (bytes asked for, a block): its three components with a
// control block each for their references, 1,144; its object with its table node, 424, and its
// name, component list and child list; the physics record with its table node, 632, its Bullet
// shape, 103, and broadphase leaf and proxy, 230; the collider's entry in the moved-object table,
// 48; the record's authored strings and lists, 300 in 8 allocations; the grid's entry, 190; the
// network server's entry, 48; the update phases' lists, 633 (room kept from the frames the
// components took part in, which the removal does not walk).
// Release, loaded machine (load 6 to 14), medians of 5, old and new binaries back to back:
//   destroying pass  2.56 / 36.7 ms -> 1.65 / 45.6 ms; 2.21 / 48.1 -> 1.96 / 34.9;
//                    2.71 / 42.4 -> 2.08 / 42.0; one more run of the new binary 1.40 / 34.7 ms
//                    (ratio 21; the first run before: 1.61 / 31.5 ms, ratio 20)
//   upkeep pass      13.7 -> 13.6 ms, 15.1 -> 12.0 ms (goal 16.7 ms)
//   claim search     14.7 / 14.7 us, ratio 1.00 -> 14.4 / 15.6 us, ratio 1.08 (goal 1.2)
// The 500-block pass gains a tenth to a third; the 5,000-block pass stays within the noise, so the
// ratio grows and stays above the goal of 12. What a block still holds that the removal walks is
// mostly engine-wide: a control block per object and component for their references, the objects'
// ordered table, the network server's and the moved-object tables, and the free of each object
// and component the allocator merges with its cold neighbours.
// All of it together, the quiet machine (load average 1), medians: destroying pass 1.16 / 30.2 ms
// (of 5), ratio 26; upkeep pass paid 11.5 ms (of 3); claim search, two runs of 5 (spread 18 to
// 30 %): 14.5 / 20.0 us (the run's own line 0.78) and 15.1 / 16.9 us (1.15). The 5,000-block pass
// runs at the speed of the cold 500-block one: the ratio stays bound by memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/RunBenchmarks.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/GameComponents.hpp"
#include "game/building/AreaRule.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BlockRegistry.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingUpkeep.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/world/GameManager.hpp"

namespace {

// Live allocations of the program, through new and through the physics library's allocator.
long liveAllocations = 0;

void* CountedAllocate(std::size_t size) {
    ++liveAllocations;
    return std::malloc(size ? size : 1);
}
void CountedFree(void* p) {
    if (p) --liveAllocations;
    std::free(p);
}

}  // namespace

// The replaced pair is malloc and free throughout, which the compiler cannot see across its
// inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p) --liveAllocations;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    if (p) --liveAllocations;
    std::free(p);
}

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<const engine::AssetCatalogue> Catalogue() {
    static const auto catalogue = engine::AssetCatalogue::Load(
        std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Server));
    return catalogue;
}

// The seconds since `start`, which are also the iteration's time in the library's figures (the
// set-up around the timed step stays out of them).
double Timed(benchmark::State& state, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    return seconds;
}

std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

struct Scene {
    Scene() : world(engine::World::Role::Server, {.name = "bench", .logEcho = false}) {
        engine::Assets::Of(world).SetCatalogue(Catalogue());
        engine::ServerOptions options;
        options.address = "127.0.0.1";
        options.port = 7777;
        engine::NetworkServer::Of(world).Listen(std::make_unique<engine::MemoryServerTransport>(
                                                    std::make_shared<engine::MemoryNetwork>()),
                                                options);
        engine::PhysicsWorld::Of(world);
        manager = &world.CreateObject("World", nullptr, false).AddComponent<GameManager>();
        manager->SetUpkeepRegistry(&BuildingUpkeep::Of(world));
        using namespace std::chrono;
        world.GetClock().UseSimulatedWallClock(
            sys_days{2025y / March / 14} + hours(12) + minutes(30), minutes(0));
    }

    BlockInfo* Block(const engine::Vec3& at) {
        engine::GameObject* object = engine::NetworkServer::Of(world).Spawn(
            "Block_Foundation", at, engine::Identity(), {.hidden = true});
        return object->GetComponent<BlockInfo>();
    }
    // A side x side square of foundations, linked by their probes once the world has run.
    void Square(const engine::Vec3& corner, int side) {
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) Block(corner + engine::Vec3{3.f * i, 0.5f, 3.f * j});
    }
    BuildingAreaScript* Cabinet(const engine::Vec3& at) {
        engine::GameObject* object = engine::NetworkServer::Of(world).Spawn(
            "Deploy_Cabinet", at, engine::Identity(), {.hidden = true});
        auto* area = object->GetComponent<BuildingAreaScript>();
        area->ownerAccountID = "owner";
        return area;
    }
    // Plenty of each upkeep material; after the cabinet started, which empties its storage.
    static void Stock(BuildingAreaScript& area) {
        auto& slots = area.GetGameObject().GetComponent<InCabinetScript>()->cabinetStorageList;
        for (std::size_t i = 0; i < 3; ++i) {
            slots[i].itemId = area.maintenanceResources[i];
            slots[i].amount = 100000;
        }
    }
    void Settle() { world.Run(3.5, 0.05); }

    engine::World world;
    GameManager* manager = nullptr;
};

// 200 cabinets, each over a 23 x 22 square of foundations (506 blocks, all within its area),
// with their upkeep paid (1) or with empty storages, so that every claimed block is damaged (0).
void BM_UpkeepPass(benchmark::State& state) {
    const bool paid = state.range(0) != 0;
    Scene scene;
    std::vector<BuildingAreaScript*> cabinets;
    for (int c = 0; c < 200; ++c) {
        const engine::Vec3 corner{200.f * (c % 20), 0, 200.f * (c / 20)};
        for (int i = 0; i < 23; ++i)
            for (int j = 0; j < 22; ++j) scene.Block(corner + engine::Vec3{3.f * i, 0.5f, 3.f * j});
        cabinets.push_back(scene.Cabinet(corner + engine::Vec3{33, 1, 31.5f}));
    }
    scene.Settle();
    if (paid)
        for (BuildingAreaScript* cabinet : cabinets) Scene::Stock(*cabinet);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.manager->CheckTime();
        seconds += Timed(state, start);
    }
    Seconds()[paid ? "pass" : "unpaid pass"] = seconds / double(state.iterations());
}
BENCHMARK(BM_UpkeepPass)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

// One cabinet over a 10 x 10 square, with other blocks spread far away from it.
void BM_ClaimSearch(benchmark::State& state) {
    const int others = static_cast<int>(state.range(0));
    Scene scene;
    scene.Square({0, 0, 0}, 10);
    for (int i = 0; i < others; ++i)
        scene.Block({100.f + 7.f * float(i % 1000), 0.5f, 100.f + 7.f * float(i / 1000)});
    BuildingAreaScript* cabinet = scene.Cabinet({13.5f, 1, 13.5f});
    scene.Settle();
    double seconds = 0;
    for (auto _ : state) {
        for (const auto& link : cabinet->blocksInSphere) {
            BlockInfo* block = link.Get();
            cabinet->Forget(*block);
            block->cabinetOwner = nullptr;
            block->isPrivated = false;
        }
        cabinet->blocksInSphere.clear();
        const auto start = Clock::now();
        cabinet->FindObjectsInSphere();
        seconds += Timed(state, start);
    }
    Seconds()["claim " + std::to_string(others)] = seconds / double(state.iterations());
}
BENCHMARK(BM_ClaimSearch)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->UseManualTime();

std::size_t HeapBytes() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;  // with the large blocks the allocator maps on their own
}

// What a placed foundation holds once its probe has gone: heap bytes in use and live allocations
// per block over 2,000 of them, the world's own lists and tables included.
void BM_BlockFootprint(benchmark::State& state) {
    static const bool counted = [] {
        btAlignedAllocSetCustom(CountedAllocate, CountedFree);
        return true;
    }();
    benchmark::DoNotOptimize(counted);
    constexpr int kBlocks = 2000;
    for (auto _ : state) {
        Scene scene;
        scene.Settle();
        const std::size_t bytes = HeapBytes();
        const long allocations = liveAllocations;
        for (int i = 0; i < kBlocks; ++i)
            scene.Block({7.f * float(i % 100), 0.5f, 7.f * float(i / 100)});
        scene.Settle();
        state.counters["bytes"] = double(HeapBytes() - bytes) / kBlocks;
        state.counters["allocations"] = double(liveAllocations - allocations) / kBlocks;
    }
}
BENCHMARK(BM_BlockFootprint)->Iterations(1)->Unit(benchmark::kMillisecond);

// Unclaimed blocks at their last 50 health: the pass and its frame remove them all.
void BM_DestroyingPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        Scene scene;
        for (int i = 0; i < count; ++i)
            scene.Block({7.f * float(i % 100), 0.5f, 7.f * float(i / 100)})->startBuildingHealth =
                50;
        scene.Settle();
        const auto start = Clock::now();
        scene.manager->CheckTime();
        scene.world.Step(0.05);
        seconds += Timed(state, start);
        if (!BlockRegistry::GetBlocks(scene.world).empty()) state.SkipWithError("blocks left");
    }
    Seconds()["destroy " + std::to_string(count)] = seconds / double(state.iterations());
}
BENCHMARK(BM_DestroyingPass)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// A 2,000-block base (a 45 x 45 square less a corner) of one owner, claimed by its cabinet; 500
// players asking 10 times a second is 84 questions a frame at 60 frames a second.
void BM_AreaRuleInBase(benchmark::State& state) {
    Scene scene;
    for (int b = 0; b < 2000; ++b)
        scene.Block({3.f * float(b % 45), 0.5f, 3.f * float(b / 45)})->ownerClientID = "owner";
    scene.Cabinet({67.5f, 1, 67.5f});
    scene.Settle();
    constexpr int kPerFrame = 500 * 10 / 60 + 1;
    double seconds = 0;
    int asked = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int q = 0; q < kPerFrame; ++q, ++asked) {
            const engine::Vec3 at{float(asked * 7 % 135), 1, float(asked * 13 % 135)};
            benchmark::DoNotOptimize(
                AreaRule::Judge(scene.world, q % 2 ? "owner" : "stranger", at));
        }
        seconds += Timed(state, start);
    }
    Seconds()["area frame"] = seconds / double(state.iterations());
}
BENCHMARK(BM_AreaRuleInBase)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// One question beside a 10 x 10 base, with other blocks spread far away from it.
void BM_AreaRuleAmongBlocks(benchmark::State& state) {
    const int others = static_cast<int>(state.range(0));
    Scene scene;
    scene.Square({0, 0, 0}, 10);
    for (int i = 0; i < others; ++i)
        scene.Block({100.f + 7.f * float(i % 1000), 0.5f, 100.f + 7.f * float(i / 1000)});
    scene.Settle();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(AreaRule::Judge(scene.world, "owner", {13.5f, 1, 13.5f}));
        seconds += Timed(state, start);
    }
    Seconds()["area " + std::to_string(others)] = seconds / double(state.iterations());
}
BENCHMARK(BM_AreaRuleAmongBlocks)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->UseManualTime();

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    const auto& s = game::Seconds();
    const auto ratio = [&](const std::string& large, const std::string& small) {
        return s.contains(large) && s.contains(small) ? s.at(large) / s.at(small) : 0.0;
    };
    if (s.contains("pass"))
        std::printf("upkeep pass, 200 cabinets x 500 blocks: %.2f ms (goal: within 16.7 ms)\n",
                    s.at("pass") * 1e3);
    if (s.contains("unpaid pass"))
        std::printf("upkeep pass, nothing paid, every block damaged: %.2f ms\n",
                    s.at("unpaid pass") * 1e3);
    std::printf("claim search ratio 100,000 / 10,000 other blocks: %.2f (goal: at most 1.2)\n",
                ratio("claim 100000", "claim 10000"));
    std::printf("destroying pass ratio 5,000 / 500 blocks: %.2f (goal: at most 12)\n",
                ratio("destroy 5000", "destroy 500"));
    if (s.contains("area frame"))
        std::printf(
            "area rule, 500 players at 10/s in a 2,000-block base: %.2f ms a frame "
            "(goal: within 5 ms)\n",
            s.at("area frame") * 1e3);
    std::printf("area rule ratio 100,000 / 10,000 world blocks: %.2f (goal: at most 1.2)\n",
                ratio("area 100000", "area 10000"));
    return 0;
}
