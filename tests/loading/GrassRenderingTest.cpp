// The grass around the local character, from the shipped grass list, clump template and scene:
// the radius, what a pass changes, the pool across a pause, restarts and the one batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/render/InstancedRenderer.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "tests/loading/LoadingData.hpp"

namespace game {
namespace {

using Positions = std::set<std::tuple<float, float, float>>;

// The static list is read from disk once and then shared by every test in this program, so it is
// const and no test can alter it for the next one.
std::shared_ptr<const std::vector<GrassData>> ShippedGrass() {
    static auto list = std::make_shared<const std::vector<GrassData>>(
        GrassList::Load(test::DataDir() / "map" / GrassList::File));
    return list;
}

// Turns a position into something std::set and std::map can order. The floats are compared by
// value, so 0.0 and -0.0 give the same key, which the test of shared positions relies on.
std::tuple<float, float, float> Key(const engine::Vec3& p) {
    return {p.x, p.y, p.z};
}

// The world scene's grass system in a client world, with a character to follow.
struct Grass {
    engine::World world;
    // Both pointers refer to objects living in the world above, and stay null until the
    // constructor has loaded the scene.
    GrassRenderingSystem* system = nullptr;
    engine::GameObject* player = nullptr;

    explicit Grass(std::shared_ptr<const std::vector<GrassData>> list = ShippedGrass(),
                   engine::World::Role role = engine::World::Role::Client)
        : world(role, {.name = "client", .logEcho = false, .logCapture = true}) {
        // The catalogue and the grass list are put in place before the scene load begins. The load
        // then advances with the world's steps, so the loop below keeps stepping until it reports
        // done. Only after that can the system's instance be fetched and given a character to
        // follow. Rendering is not started here: each test calls StartGrassRendering itself, after
        // placing the character.
        engine::Assets::Of(world).SetCatalogue(test::DataCatalogue());
        GrassRenderingSystem::SetGrassList(world, std::move(list));
        auto load = engine::SceneLoader::Of(world).LoadScene("Map1");
        while (!load->isDone) world.Step(0.02);
        system = GrassRenderingSystem::Instance(world);
        player = &world.CreateObject("Character");
        system->playerTransform = player;
    }
    void MoveTo(engine::Vec3 at) { player->GetTransform().SetPosition(at); }
    void Run(double seconds) { world.Run(seconds, 0.05); }
    // The shown clumps; each one's object stands at it and the batch draws it in its place.
    Positions Shown() const {
        // Besides collecting the positions, this checks that three records of the same clumps
        // agree: the active list, the batch and the position set. Batch entry i must belong to
        // active clump i, so the order matters as well as the count.
        Positions shown;
        EXPECT_EQ(Batch().size(), system->activeGrass.size());
        for (std::size_t i = 0; i < system->activeGrass.size(); ++i) {
            const auto& [position, object] = system->activeGrass[i];
            EXPECT_TRUE(object && object->ActiveSelf());
            EXPECT_EQ(object->GetTransform().Position(), position);
            // A batch that is too short has already failed the size check above; the guard keeps
            // the loop from reading past its end. Column 3 of the matrix is its translation.
            if (i < Batch().size()) {
                EXPECT_EQ(engine::Vec3(Batch()[i][3]), position);
            }
            shown.insert(Key(position));
        }
        // The set drops duplicates, so two active clumps at one position would make it smaller
        // than the list and show up here when the system's own position set is compared.
        EXPECT_EQ(shown.size(), system->activeGrassPositions.size());
        return shown;
    }
    // Every record within the radius of the character, by a scan of the whole list.
    Positions Expected() const {
        Positions expected;
        // Only x and z count towards the distance, and a record exactly on the radius is inside.
        // Squared values are compared, so no square root can round a record across the edge.
        const engine::Vec3 at = player->GetTransform().Position();
        for (const GrassData& record : system->grassDataList) {
            float dx = record.position.x - at.x, dz = record.position.z - at.z;
            if (dx * dx + dz * dz <= system->renderRadius * system->renderRadius)
                expected.insert(Key(record.position));
        }
        return expected;
    }
    std::size_t Objects() const { return system->GetGameObject().ChildCount(); }
    const std::vector<engine::Mat4>& Batch() const {
        return system->GetGameObject().GetComponent<engine::InstancedRenderer>()->Instances();
    }
};

// The middle of the densest 130-unit square of the shipped list: open meadow.
engine::Vec3 Meadow() {
    // Counts records per square, then returns the centre of the fullest one. An x of 1000 falls in
    // square 7, whose centre is 7.5 * 130 = 975. The map is ordered, so a tie goes to the lowest
    // key and the result is the same on each run.
    std::map<std::pair<int, int>, int> cells;
    for (const GrassData& record : *ShippedGrass())
        ++cells[{int(record.position.x / 130), int(record.position.z / 130)}];
    auto best = std::max_element(cells.begin(), cells.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return {(float(best->first.first) + 0.5f) * 130, 10, (float(best->first.second) + 0.5f) * 130};
}

// With the character at 1000, 1000 the first two records lie exactly 130 away along x and z: 130 *
// 130 = 16900 on both sides of the comparison. The other two are 130.01 away, about 16902.6, and
// must stay hidden. The heights differ by 35 to 43 units, which would push the edge records out if
// y were counted.
TEST(GrassRendering, ARecordExactlyAtTheRadiusIsShownAndOneJustBeyondIsNot) {
    auto list = std::make_shared<const std::vector<GrassData>>(
        std::vector<GrassData>{{engine::Vec3(1130, 5, 1000), engine::Identity()},
                               {engine::Vec3(1000, -3, 870), engine::Identity()},
                               {engine::Vec3(1130.01f, 5, 1000), engine::Identity()},
                               {engine::Vec3(1000, 0, 1130.01f), engine::Identity()}});
    Grass grass(list);
    grass.MoveTo({1000, 40, 1000});  // height does not count
    grass.system->StartGrassRendering();
    grass.Run(1.05);
    EXPECT_EQ(grass.Shown(), (Positions{{1130, 5, 1000}, {1000, -3, 870}}));
    EXPECT_EQ(grass.Batch().size(), 2u);
}

// Four records cover two positions: the third repeats the first with negative zeros, the fourth
// repeats the second with another rotation. Walking in, away and back must show 2, 0 and 2 clumps
// and still leave only two objects, so the return takes them from the pool.
TEST(GrassRendering, RecordsAtOnePositionShareOneObject) {
    const engine::Quat turned = engine::EulerDegrees(0, 90, 0);
    auto list = std::make_shared<const std::vector<GrassData>>(
        std::vector<GrassData>{{engine::Vec3(0, 0, 0), engine::Identity()},
                               {engine::Vec3(10, 0, 10), engine::Identity()},
                               {engine::Vec3(-0.0f, 0, -0.0f), turned},
                               {engine::Vec3(10, 0, 10), turned}});
    Grass grass(list);
    grass.system->StartGrassRendering();
    for (const engine::Vec3 at :
         {engine::Vec3(5, 0, 5), engine::Vec3(500, 0, 0), engine::Vec3(5, 0, 5)}) {
        grass.MoveTo(at);
        grass.Run(1.05);
        EXPECT_EQ(grass.Shown(), grass.Expected());
        EXPECT_EQ(grass.system->activeGrass.size(), at.x < 100 ? 2u : 0u);
        EXPECT_EQ(grass.Batch().size(), grass.system->activeGrass.size());
    }
    EXPECT_EQ(grass.Objects(), 2u);
}

// Compares the system's chunk-based result with a plain scan after each move, first in short steps
// and then in jumps.
TEST(GrassRendering, WalkingChangesOnlyTheEdgeAndMatchesAFullScan) {
    Grass grass;
    const engine::Vec3 meadow = Meadow();
    grass.MoveTo(meadow);
    grass.system->StartGrassRendering();
    grass.Run(1.05);
    ASSERT_GE(grass.Shown().size(), 1500u);  // thousands of clumps around a player on a meadow
    ASSERT_EQ(grass.Shown(), grass.Expected());

    // 20 units a second: each pass hides what fell behind and shows what came into reach,
    // and every clump that stays in reach keeps its object.
    for (int second = 1; second <= 6; ++second) {
        // Remembers which object stood at each position before the move, so that reuse can be
        // checked by pointer and not just by position.
        std::map<std::tuple<float, float, float>, engine::GameObject*> before;
        for (const auto& [position, object] : grass.system->activeGrass)
            before[Key(position)] = object.Get();
        grass.MoveTo(meadow + engine::Vec3(20.0f * float(second), 0, 0));
        grass.Run(1);
        Positions shown = grass.Shown();
        ASSERT_EQ(shown, grass.Expected()) << second;
        std::size_t changed = 0;
        for (const auto& [position, object] : grass.system->activeGrass) {
            auto kept = before.find(Key(position));
            if (kept == before.end())
                ++changed;
            else
                EXPECT_EQ(kept->second, object.Get());
        }
        // A step of 20 units brings in a crescent of about 2 * 130 * 20 = 5200 square units,
        // roughly a tenth of the circle's 53000. A quarter leaves room for uneven grass but still
        // catches a pass that replaces the whole set.
        EXPECT_LT(changed, shown.size() / 4) << second;
        EXPECT_EQ(grass.Batch().size(), shown.size());
    }

    // Random jumps, near and far, against a scan of the whole list.
    std::mt19937 random(7);
    // Offsets are taken from the meadow, not from the last place. Two places more than 260 units
    // apart share no ground, so some jumps can replace the whole set while others overlap.
    std::uniform_real_distribution<float> offset(-400, 400);
    for (int i = 0; i < 12; ++i) {
        grass.MoveTo(meadow + engine::Vec3(offset(random), 0, offset(random)));
        grass.Run(1);
        ASSERT_EQ(grass.Shown(), grass.Expected()) << i;
        EXPECT_EQ(grass.Batch().size(), grass.system->activeGrass.size());
        // Every object is either shown or pooled.
        EXPECT_EQ(grass.Objects(),
                  grass.system->activeGrass.size() + grass.system->grassPool.size());
    }
}

// Pausing takes effect within the call: the checks after it run before the world steps again. All
// objects move to the pool, inactive but not destroyed, which is why the pool's size must equal
// the child count.
TEST(GrassRendering, PauseEmptiesTheSetAndResumeReusesThePool) {
    Grass grass;
    grass.MoveTo(Meadow());
    grass.system->StartGrassRendering();
    grass.Run(1.05);
    const std::size_t shown = grass.Shown().size();
    ASSERT_GT(shown, 0u);
    const std::size_t objects = grass.Objects();

    grass.system->PauseRendering();
    EXPECT_TRUE(grass.system->activeGrass.empty());
    EXPECT_TRUE(grass.system->activeGrassPositions.empty());
    EXPECT_EQ(grass.system->grassPool.size(), objects);
    for (const auto& pooled : grass.system->grassPool) EXPECT_FALSE(pooled->ActiveSelf());
    EXPECT_TRUE(grass.Batch().empty());
    grass.Run(3);  // passes do nothing while paused
    EXPECT_TRUE(grass.system->activeGrass.empty());

    grass.system->ResumeRendering();
    // One second is enough for a pass to refill the set. The character has not moved, so the same
    // number of clumps must return.
    grass.Run(1);
    EXPECT_EQ(grass.Shown().size(), shown);
    EXPECT_EQ(grass.Objects(), objects);  // nothing new was made
}

// First checks that a pass without changes leaves the batch alone, by comparing the address of its
// storage. Then a second start must end the running routine and sort the records into chunks
// again.
TEST(GrassRendering, AQuietPassKeepsTheBatchAndARestartRebucketsFromScratch) {
    Grass grass;
    grass.MoveTo(Meadow());
    grass.system->StartGrassRendering();
    // Copied before the restart, because tokenSource holds the new routine's handle afterwards.
    const engine::RoutineHandle first = grass.system->tokenSource;
    grass.Run(1.05);
    const engine::Mat4* batch = grass.Batch().data();
    grass.Run(2);  // the character stood still: nothing changed, nothing rebuilt
    EXPECT_EQ(grass.Batch().data(), batch);

    grass.system->StartGrassRendering();
    EXPECT_FALSE(grass.system->IsRoutineRunning(first));
    EXPECT_TRUE(grass.system->IsRoutineRunning(grass.system->tokenSource));
    // The sum reveals chunks that were filled twice: had the restart added to the old ones, it
    // would be double the length of the list.
    std::size_t bucketed = 0;
    for (const auto& [key, records] : grass.system->grassChunks) {
        bucketed += records.size();
        for (const GrassData& record : records)
            ASSERT_TRUE(grass.system->ChunkOf(record.position) == key);
    }
    EXPECT_EQ(bucketed, grass.system->grassDataList.size());
    grass.Run(1);
    EXPECT_EQ(grass.Shown(), grass.Expected());
}

// Without a character the client makes no objects, even though rendering was started. On a server
// no routine starts at all, so the handle stays empty although a character stands in the meadow.
TEST(GrassRendering, ThereIsNoGrassWithoutACharacterOrOnTheServer) {
    Grass client;
    client.system->playerTransform = nullptr;
    client.system->StartGrassRendering();
    client.Run(3);
    EXPECT_EQ(client.Objects(), 0u);

    Grass server(ShippedGrass(), engine::World::Role::Server);
    server.MoveTo(Meadow());
    server.system->StartGrassRendering();
    server.Run(3);
    EXPECT_FALSE(server.system->tokenSource);
    EXPECT_EQ(server.Objects(), 0u);
}

// Starts from an empty list, so the three records can only come from the children of the parent
// object. They keep the order of the children, and the chunks are filled by the recording itself,
// with no start of the rendering.
TEST(GrassRendering, RecordingTakesTheAuthoredChildrenAndSaysSo) {
    Grass grass(std::make_shared<const std::vector<GrassData>>());
    engine::GameObject& parent = grass.world.CreateObject("Grass");
    for (float x : {10.0f, -10.0f, 75.0f})
        grass.world.CreateObject("Clump", &parent).GetTransform().SetPosition({x, 1, -20});
    grass.system->grassParentTransform = &parent;
    grass.system->RecordGrassPositions();
    ASSERT_EQ(grass.system->grassDataList.size(), 3u);
    EXPECT_EQ(grass.system->grassDataList[1].position, engine::Vec3(-10, 1, -20));
    using Key = GrassRenderingSystem::ChunkKey;
    // Chunk indices round down, not towards zero: x = 10 lands in chunk 0 but x = -10 in chunk -1,
    // and z = -20 gives -1 for all three. Truncating would merge the clumps on both sides of the
    // origin.
    EXPECT_EQ(grass.system->grassChunks.at(Key{0, -1}).size(), 1u);
    EXPECT_EQ(grass.system->grassChunks.at(Key{-1, -1}).size(), 1u);
    EXPECT_EQ(grass.system->grassChunks.at(Key{1, -1}).size(), 1u);
    EXPECT_TRUE(
        grass.world.GetLog().Contains("Grass positions recorded and organized into chunks."));
}

}  // namespace
}  // namespace game
