// Burning furnaces and running recyclers on the server, on the shipped templates and tables:
// 2,000 furnaces smelting and 6 recyclers working, beside a number of idle furnaces (the
// argument). Reports the server's CPU per simulated second as a ratio to an empty world's in
// the same run; the goal is a small ratio that stays flat as the idle furnaces grow.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/GameComponents.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/items/ItemIds.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

constexpr int kBurning = 2000;
constexpr int kRecyclers = 6;
// Steps of 1/30 s over 20 simulated seconds make about 600 steps per measurement.
constexpr double kFrame = 1.0 / 30;
constexpr double kSimulatedSeconds = 20;

// CPU time of the calling thread only: waits and work on other threads are not in it. 2 s and
// 500,000,000 ns give 2.5.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A listening server world with the shipped data. The benchmark builds one to leave empty and one
// to fill, so both carry the same fixed cost and their ratio shows what the stations add.
struct ServerWorld {
    engine::World world{engine::World::Role::Server, {.name = "bench", .logEcho = false}};
    engine::GameObject* manager = nullptr;

    ServerWorld() {
        // The tables are in place before the GameManager and any station is created. FH_SOURCE_DIR
        // is set at build time, so the working directory does not matter.
        world.Statics<WorldContent>().tables =
            GameTables::Load(std::string(FH_SOURCE_DIR) + "/data/tables");
        // Loading checks every template against the server's component types, so faulty data stops
        // the run here and not in the middle of a measurement.
        engine::Assets::Of(world).SetCatalogue(engine::AssetCatalogue::Load(
            std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Server)));
        engine::PhysicsWorld::Of(world);
        manager = &world.CreateObject("GameManager");
        manager->AddComponent<GameManager>();
        engine::ServerOptions options;
        // The in-memory network is handed to the transport and not kept here, so no client joins
        // and the cost is that of a server without players.
        engine::NetworkServer::Of(world).Listen(std::make_unique<engine::MemoryServerTransport>(
                                                    std::make_shared<engine::MemoryNetwork>()),
                                                options);
    }
    // Places furnaces in rows of 100, 4 units apart: index 250 lands at x = 200, z = 8. The
    // template must exist and carry both components, because the pointers are used unchecked.
    InFurnaceScript* Furnace(int index) {
        // Spread over the map, so that none is in another's way.
        const engine::Vec3 at(static_cast<float>(index % 100) * 4, 0,
                              static_cast<float>(index / 100) * 4);
        engine::GameObject* object = engine::NetworkServer::Of(world).Spawn(
            "Deploy_Furnace", at, engine::Identity(), {.hidden = true});
        // One shared object serves as the attached block of all furnaces, so no building has to be
        // spawned for each.
        object->GetComponent<ObjectInfo>()->attachedBlock = manager;
        return object->GetComponent<InFurnaceScript>();
    }
    // Server CPU seconds per simulated second.
    double Cost() {
        // 0.5 s of CPU over the 20 simulated seconds gives 0.025.
        const double start = ThreadSeconds();
        for (double t = 0; t < kSimulatedSeconds; t += kFrame) world.Step(kFrame);
        return (ThreadSeconds() - start) / kSimulatedSeconds;
    }
};

// Measures both worlds within one iteration, so the ratio compares costs from the same run. The
// counters carry the result; the time the library reports also includes building and filling the
// worlds.
void BM_BurningFurnacesAndRunningRecyclers(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ServerWorld empty;
        empty.world.Step(kFrame);
        const double emptyCost = empty.Cost();

        ServerWorld busy;
        for (int i = 0; i < kBurning + idle; ++i) {
            InFurnaceScript* furnace = busy.Furnace(i);
            // Only the first 2,000 furnaces get fuel and ore. The rest stay empty and count as
            // idle, so an argument of 8,000 makes 10,000 furnaces in all.
            if (i >= kBurning) continue;
            furnace->furnaceSlotsList[0] = {0, ItemIds::FurnaceFuel, 9999};
            furnace->furnaceSlotsList[1] = {1, ItemIds::MetalOre, 9999};
            furnace->furnaceSlotsList[2] = {2, ItemIds::SulfurOre, 9999};
        }
        busy.world.Step(kFrame);
        // Search order need not match spawn order, so the burning furnaces are told apart by the
        // fuel in slot 0 and not by index.
        for (InFurnaceScript* furnace : busy.world.FindObjectsOfType<InFurnaceScript>())
            if (!furnace->furnaceSlotsList[0].IsEmpty()) furnace->StartFurnace();
        const GameTables& tables = *busy.world.Statics<WorldContent>().tables;
        const int box = tables.FindItemByName("Wooden Box")->id;
        for (int i = 0; i < kRecyclers; ++i) {
            // The recyclers stand at x from -20 to -120, clear of the furnace grid, which begins
            // at 0.
            engine::GameObject* object =
                engine::NetworkServer::Of(busy.world)
                    .Spawn("Station_Recycler",
                           engine::Vec3(-20.f * static_cast<float>(i + 1), 0, -20),
                           engine::Identity());
            // The new recycler gets one step before its slots are filled and it is started.
            // Furnaces already started burn on meanwhile: six steps, or 0.2 simulated seconds,
            // before the measurement.
            busy.world.Step(kFrame);
            auto* recycler = object->GetComponent<RecyclerLootScript>();
            for (SlotData& input : recycler->inputSlots) {
                input.itemId = box;
                input.amount = 1000;
            }
            recycler->StartRecycler();
        }
        const double busyCost = busy.Cost();
        state.counters["idle_furnaces"] = idle;
        state.counters["empty_cpu_ms_per_s"] = emptyCost * 1e3;
        state.counters["busy_cpu_ms_per_s"] = busyCost * 1e3;
        // A ratio of 0 means that the empty world's time was too small to measure.
        state.counters["ratio_to_empty"] = emptyCost > 0 ? busyCost / emptyCost : 0;
    }
}
// The arguments are idle furnaces beside the 2,000 burning ones. One iteration is enough, as it
// already simulates 20 seconds of each world.
BENCHMARK(BM_BurningFurnacesAndRunningRecyclers)
    ->Arg(0)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
