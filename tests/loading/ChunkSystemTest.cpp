/*
 * Tests how ground tiles are loaded and released around a character, mostly over a fake source
 * whose loads the test can hold back or make fail. A chunk system takes the world's tile source
 * and builds a grid of tiles from it. Its first pass loads near tiles one after another; the
 * periodic pass then loads and releases as the character moves. Tiles drop loads that finish too
 * late. The last two tests use real map files to check heights, colours and the terrain shader.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/render/RenderPipelineAsset.hpp"
#include "engine/present/render/TerrainTile.hpp"
#include "game/terrain/GroundLayer.hpp"
#include "game/terrain/MapTileSet.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/FarhollowTile.hpp"
#include "game/world/tiles/MapTileFolder.hpp"
#include "game/world/tiles/MapTileObject.hpp"
#include "game/world/tiles/SetTerrainShader.hpp"
#include "tests/loading/FakeTileSource.hpp"
#include "tests/loading/LoadingData.hpp"

namespace game {
namespace {

using State = FarhollowTile::State;

// Each axis is compared on its own, so the near area is a square and not a circle: the offset
// (1149.9, 1149.9) is near although it is about 1626 away in a straight line.
TEST(ChunkSystem, TilesAreNearStrictlyUnderTheDistanceInXAndZ) {
    struct Case {
        float dx, dz;
        bool near;
    };
    const std::vector<Case> cases = {
        {0, 0, true},         {1149.9f, 0, true},       {1150, 0, false},       {1150.1f, 0, false},
        {-1149.9f, 0, true},  {-1150, 0, false},        {0, 1149.9f, true},     {0, 1150, false},
        {0, -1150.1f, false}, {1149.9f, 1149.9f, true}, {1149.9f, 1150, false},
    };
    // Away from the origin, so that a test on plain coordinates instead of offsets would fail. The
    // 55 added in height must make no difference.
    const engine::Vec3 centre(600, 0, 200);
    for (const Case& c : cases)
        EXPECT_EQ(FarhollowChunkSystem::IsNear(centre, centre + engine::Vec3(c.dx, 55, c.dz), 1150),
                  c.near)
            << c.dx << ", " << c.dz;
}

// A client world with a chunk system over a small grid of fake tiles, and a character.
struct Chunks {
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    std::shared_ptr<test::FakeTileSource> source;
    FarhollowChunkSystem* system = nullptr;
    engine::GameObject* character = nullptr;

    // The tile source is set before the system is created, because the grid is built from it. The
    // character is handed over last and no pass is started; each test starts the pass it wants or
    // drives a tile directly.
    Chunks(int columns, int rows, engine::Vec3 at) {
        source = std::make_shared<test::FakeTileSource>(world, columns, rows);
        FarhollowChunkSystem::SetTileSource(world, source);
        system = &world.CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
        character = &world.CreateObject("Character");
        character->GetTransform().SetPosition(at);
        system->character = character;
    }
    // An index outside the grid throws instead of reading past the tiles.
    FarhollowTile& Tile(std::size_t index) { return *system->tiles.at(index); }
    void MoveTo(engine::Vec3 at) { character->GetTransform().SetPosition(at); }
    // Steps of 0.01 s, fine enough to place checks shortly before and after the one-second marks.
    void Run(double seconds) { world.Run(seconds, 0.01); }
};

TEST(ChunkSystem, TheTileUnderTheCharacterIsTheFirstWithinHalfATile) {
    // Tiles 0 and 1 share the edge x = 800; row 0 ends at z = 400.
    Chunks chunks(3, 1, engine::Vec3(600, 0, 200));
    // Centres are 400 apart, at x = 600, 1000 and 1400, so each tile reaches 200 to either side.
    ASSERT_EQ(chunks.system->tiles.size(), 3u);
    EXPECT_EQ(chunks.Tile(1).GetTransform().Position(), engine::Vec3(1000, 0, 200));
    // Only this tile is loaded, so below GetCurrentTile may be true just where the character
    // stands on tile 1, while TileUnder also finds tiles that are not loaded.
    chunks.Tile(1).InstantiateTileAsset();
    EXPECT_FALSE(chunks.system->GetCurrentTile());  // asked for, not there yet
    chunks.Run(0.02);
    ASSERT_TRUE(chunks.Tile(1).IsLoaded());

    struct Case {
        engine::Vec3 at;
        int tile;  // -1: none
    };
    // At x = 800 both centres are exactly 200 away and the first tile wins. At 800.1 tile 0 is
    // 200.1 away, so tile 1 answers.
    const std::vector<Case> cases = {
        {{600, 0, 200}, 0},     {{800, 0, 200}, 0},  // the edge belongs to the first tile
        {{800.1f, 0, 200}, 1},  {{1000, 30, 399}, 1},    {{1200, 0, 400}, 1},
        {{1200.1f, 0, 200}, 2}, {{1000, 0, 400.1f}, -1}, {{399.9f, 0, 200}, -1},
    };
    for (const Case& c : cases) {
        // TileUnder is given the position but GetCurrentTile reads it from the character, so both
        // have to agree.
        chunks.MoveTo(c.at);
        FarhollowTile* under = chunks.system->TileUnder(c.at);
        EXPECT_EQ(under, c.tile < 0 ? nullptr : &chunks.Tile(c.tile)) << c.at.x << ", " << c.at.z;
        EXPECT_EQ(chunks.system->GetCurrentTile(), c.tile == 1) << c.at.x << ", " << c.at.z;
    }
    // Without a character there is no current tile, even though tile 1 is still loaded.
    chunks.system->character = nullptr;
    EXPECT_FALSE(chunks.system->GetCurrentTile());
}

TEST(ChunkSystem, FirstPassLoadsNearTilesOneAfterAnotherThenThePeriodicPassFollows) {
    // A 6 x 1 row; from x = 600 the tiles at 600, 1000, 1400 are near (2200 is 1600 away).
    Chunks chunks(6, 1, engine::Vec3(600, 0, 200));
    // Loads now wait for FinishAll, which lets the test see that the pass does not ask for the
    // next tile early.
    chunks.source->manual = true;
    chunks.system->StartFirstUpdate();
    chunks.Run(0.06);
    EXPECT_EQ(chunks.source->requests, (std::vector<std::string>{"MapTile_00_00"}));
    chunks.Run(0.5);  // the pass waits for the load
    EXPECT_EQ(chunks.source->requests.size(), 1u);
    chunks.source->FinishAll();
    chunks.Run(0.1);
    EXPECT_EQ(chunks.source->requests.size(), 2u);
    chunks.source->FinishAll();
    chunks.Run(0.1);
    EXPECT_EQ(chunks.source->requests.size(), 3u);
    chunks.source->FinishAll();
    chunks.Run(0.5);
    // The fourth tile, at x = 1800, is 1200 away and must not be asked for.
    EXPECT_EQ(chunks.source->requests,
              (std::vector<std::string>{"MapTile_00_00", "MapTile_01_00", "MapTile_02_00"}));
    EXPECT_TRUE(chunks.system->GetCurrentTile());

    // A second after the first pass, the periodic pass begins: it acts once a second.
    chunks.MoveTo(engine::Vec3(2600, 0, 200));
    // From x = 2600 the first three tiles are 2000, 1600 and 1200 away and have to go; the others
    // are 800, 400 and 0 away.
    chunks.Run(2);
    // Nothing runs after this, so the last three tiles are loaded only if all had been asked for
    // before any finished. The periodic pass does not wait for one load before starting the next.
    chunks.source->FinishAll();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(chunks.Tile(i).GetState(), State::Released) << i;
        EXPECT_EQ(chunks.Tile(i)._tileAsset.Get(), nullptr) << i;
    }
    for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(chunks.Tile(i).IsLoaded()) << i;
}

TEST(ChunkSystem, PeriodicPassReleasesTilesAtTheDistanceAndKeepsNearerOnes) {
    // The character stands at x = 1749.9, just inside the distance of 1150 from the only tile's
    // centre.
    Chunks chunks(1, 1, engine::Vec3(600 + 1149.9f, 0, 200));
    chunks.system->StartFirstUpdate1();  // no first pass
    // Ends before the first second is up, when the pass must not have acted yet; the next run goes
    // past it to 1.1 s.
    chunks.Run(0.9);
    EXPECT_TRUE(chunks.source->requests.empty());
    chunks.Run(0.2);
    ASSERT_TRUE(chunks.Tile(0).IsLoaded());
    // Kept to show that later passes leave the same ground in place and do not load it anew.
    engine::GameObject* ground = chunks.Tile(0)._tileAsset.Get();
    ASSERT_NE(ground, nullptr);

    chunks.Run(1);  // still 1149.9 away: kept
    EXPECT_EQ(chunks.Tile(0)._tileAsset.Get(), ground);
    // Now exactly 1150 away. That is no longer near, so the same limit decides loading and
    // release.
    chunks.MoveTo(engine::Vec3(600 + 1150, 0, 200));
    chunks.Run(1);
    EXPECT_EQ(chunks.Tile(0).GetState(), State::Released);
    EXPECT_EQ(chunks.Tile(0)._tileAsset.Get(), nullptr);

    // Once the character is gone the pass stops, and a respawn starts it again.
    chunks.MoveTo(engine::Vec3(600, 0, 200));
    chunks.world.Destroy(chunks.character);
    chunks.Run(2);
    // Still the one request from the beginning, although the destroyed character last stood on the
    // tile's centre.
    EXPECT_EQ(chunks.source->requests.size(), 1u);
    engine::GameObject& reborn = chunks.world.CreateObject("Character");
    reborn.GetTransform().SetPosition(engine::Vec3(600, 0, 200));
    // The new character has to be handed over before the pass is started again, since the old one
    // is gone.
    chunks.system->character = &reborn;
    chunks.system->StartFirstUpdate1();
    chunks.Run(1.1);
    EXPECT_TRUE(chunks.system->GetCurrentTile());
}

TEST(ChunkSystem, AFailedLoadIsNotCountedAsLoadedAndIsTriedAgain) {
    Chunks chunks(1, 1, engine::Vec3(600, 0, 200));
    // Makes the load of the only tile fail, while the character stands on its centre and so keeps
    // needing it.
    chunks.source->failing = {"MapTile_00_00"};
    chunks.system->StartFirstUpdate();
    chunks.Run(0.1);
    EXPECT_EQ(chunks.source->requests.size(), 1u);
    // Back to Released and not left in Loading, where a further request would do nothing and the
    // tile would never be tried again.
    EXPECT_EQ(chunks.Tile(0).GetState(), State::Released);
    EXPECT_FALSE(chunks.system->GetCurrentTile());
    EXPECT_TRUE(chunks.world.GetLog().Contains("map tile 'MapTile_00_00' was not loaded"));

    // The first pass went on; the periodic pass (1 s after it, then 1 s) tries again.
    chunks.Run(2);
    EXPECT_EQ(chunks.source->requests.size(), 2u);
    // Holds only if the fake source fails a listed key once, as the test never empties `failing`
    // itself.
    EXPECT_TRUE(chunks.system->GetCurrentTile());
}

TEST(ChunkSystem, ALoadFinishingAfterItsTileWasReleasedIsDiscarded) {
    Chunks chunks(1, 1, engine::Vec3(600, 0, 200));
    // Held back so that the tile can be released while its load is still under way.
    chunks.source->manual = true;
    FarhollowTile& tile = chunks.Tile(0);
    tile.InstantiateTileAsset();
    tile.InstantiateTileAsset();  // already loading: nothing
    EXPECT_EQ(chunks.source->pending.size(), 1u);
    tile.ReleaseTileAsset();
    chunks.source->FinishAll();
    chunks.Run(0.02);
    EXPECT_EQ(tile.GetState(), State::Released);
    // The late result must leave no ground behind under the released tile.
    EXPECT_EQ(tile.GetGameObject().ChildCount(), 0u);

    // Released and asked for again: only the newer load counts.
    tile.InstantiateTileAsset();
    tile.ReleaseTileAsset();
    tile.InstantiateTileAsset();
    // Releasing does not withdraw the request from the source, so the old and the new load are now
    // both open.
    ASSERT_EQ(chunks.source->pending.size(), 2u);
    // Taken out of the queue and finished by hand, so that the older load ends while the newer one
    // is still open and FinishAll does not finish it a second time.
    auto stale = std::move(chunks.source->pending[0]);
    chunks.source->pending.erase(chunks.source->pending.begin());
    stale.done(chunks.source->Make(stale.key));
    // The tile is loading again when the old result arrives, so its state alone could not tell the
    // two loads apart.
    EXPECT_EQ(tile.GetState(), State::Loading);
    EXPECT_EQ(tile.GetGameObject().ChildCount(), 0u);
    chunks.source->FinishAll();
    EXPECT_TRUE(tile.IsLoaded());
    // Exactly one ground: the newer load's, with nothing left from the older one.
    EXPECT_EQ(tile.GetGameObject().ChildCount(), 1u);

    // A load finishing after the tile itself is gone does nothing.
    tile.ReleaseTileAsset();
    chunks.Run(0.02);
    tile.InstantiateTileAsset();
    chunks.world.Destroy(&tile.GetGameObject());
    chunks.Run(0.02);
    // There is no check after this: the point is that the callback copes with its tile being gone.
    // `tile` refers to a destroyed object here and must not be used again.
    chunks.source->FinishAll();
}

TEST(ChunkSystem, RealTilesBecomeTerrainGroundWithTheirHeights) {
    engine::World world(engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true});
    const auto mapDir = test::DataDir() / "map";
    FarhollowChunkSystem::SetTileSource(world, std::make_shared<MapTileFolder>(world, mapDir));
    auto& system = world.CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
    // The real map has 18 columns and 16 rows, 288 tiles, stored row by row.
    ASSERT_EQ(system.tiles.size(), 18u * 16u);
    // Index 18 * 3 + 7 = 61. Its centre follows from the spacing of 400: x = 600 + 7 * 400 = 3400
    // and z = 200 + 3 * 400 = 1400.
    FarhollowTile& tile = *system.tiles[18 * 3 + 7];  // column 7, row 3
    EXPECT_EQ(tile.assetReference, "MapTile_07_03");
    EXPECT_EQ(tile.GetTransform().Position(), engine::Vec3(3400, 0, 1400));
    tile.InstantiateTileAsset();
    world.Step(0.02);
    ASSERT_TRUE(tile.IsLoaded());

    engine::GameObject& ground = *tile._tileAsset;
    EXPECT_EQ(ground.Layer(), engine::Layers::Terrain);
    auto* collider = ground.GetComponent<engine::HeightFieldCollider>();
    ASSERT_NE(collider, nullptr);
    // 65 samples make 64 gaps, so on a tile 400 wide the heights are 6.25 apart.
    EXPECT_EQ(collider->Columns(), 65);
    ASSERT_NE(ground.GetComponent<engine::TerrainTile>(), nullptr);
    // The drawn ground and the one walked on must have the same heights, or characters would float
    // or sink.
    EXPECT_EQ(ground.GetComponent<engine::TerrainTile>()->Heights().heights, collider->Heights());

    // A ray down onto the terrain layer meets the ground where the map says it is.
    const MapTileSet map = MapTileSet::Load(mapDir);
    // Both points lie on this tile, which covers x 3200 to 3600 and z 1200 to 1600. The second
    // falls between samples, so it also tests the interpolation.
    for (const engine::Vec2 p : {engine::Vec2(3300, 1300), engine::Vec2(3471.5f, 1555.25f)}) {
        auto hit = engine::PhysicsWorld::Of(world).Raycast(
            engine::Vec3(p.x, 500, p.y), engine::Vec3(0, -1, 0), 1000,
            engine::Layers::Bit(engine::Layers::Terrain));
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, *map.HeightAt(p.x, p.y), 0.05);
        EXPECT_EQ(hit->object, &ground);
    }

    // The ground shows its authored layers: where one layer dominates, the colour is that
    // layer's (green grass, brown dirt, grey rock, pale yellow sand).
    const engine::HeightField& field = ground.GetComponent<engine::TerrainTile>()->Heights();
    ASSERT_EQ(field.colors.size(), field.heights.size());
    std::array<int, GroundLayerCount> dominant{};
    // One gap fewer than samples; dividing by the resolution would shift the far samples away from
    // the map positions they belong to.
    const float spacing = field.size / float(field.resolution - 1);
    // Used as the corner where row 0 and column 0 begin, whereas the tile object's own position is
    // the centre.
    const engine::Vec3 origin = ground.GetTransform().Position();
    for (int row = 0; row < field.resolution; ++row)
        for (int column = 0; column < field.resolution; ++column) {
            auto weights =
                map.LayersAt(origin.x + float(column) * spacing, origin.z + float(row) * spacing);
            ASSERT_TRUE(weights);
            const engine::Color c = field.colors[std::size_t(row * field.resolution + column)];
            for (int layer = 0; layer < GroundLayerCount; ++layer) {
                // Samples below 0.85 are skipped, since their colour is a blend that need not look
                // like any one layer.
                if ((*weights)[std::size_t(layer)] < 0.85f) continue;
                ++dominant[std::size_t(layer)];
                switch (static_cast<GroundLayer>(layer)) {
                    case GroundLayer::Grass:
                        EXPECT_GT(c.g, c.r + 0.08f);
                        break;
                    case GroundLayer::Dirt:
                        EXPECT_GT(c.r, c.b + 0.1f);
                        break;
                    case GroundLayer::Rock:
                        EXPECT_LT(std::abs(c.r - c.b), 0.08f);
                        break;
                    case GroundLayer::Sand:
                        EXPECT_GT(c.r, c.b + 0.2f);
                        break;
                }
            }
        }
    // Keeps the colour checks from passing unused: more than 100 of the 65 * 65 = 4225 samples
    // must have had a dominant layer.
    EXPECT_GT(dominant[0] + dominant[1] + dominant[2] + dominant[3], 100);

    // Released, the ground goes.
    tile.ReleaseTileAsset();
    // The ground leaves its parent only once the world has stepped.
    world.Step(0.02);
    EXPECT_EQ(tile.GetGameObject().ChildCount(), 0u);
}

// The ground is drawn by the pipeline's lit terrain shader; a misplaced setter says what it lacks.
TEST(ChunkSystem, TheGroundTakesTheTerrainShader) {
    engine::World world(engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true});
    const MapTile tile = MapTile::Load(test::DataDir() / "map/tiles/MapTile_07_03.fht");
    engine::GameObject& ground = MapTileObject::Build(tile, world.CreateObject("MapTile_07_03"));
    // Has no terrain set, which brings the first of the two messages checked below.
    world.CreateObject("Loose").AddComponent<SetTerrainShader>();
    engine::GameObject& bare = world.CreateObject("Bare");
    auto& bareTerrain = bare.AddComponent<engine::TerrainTile>();
    // The renderer came with the TerrainTile. It is removed, and the world stepped, before the
    // setter is added, so the setter finds a terrain without a material; that brings the second
    // message.
    world.Destroy(bare.GetComponent<engine::MeshRenderer>());
    world.Step(0.02);
    bare.AddComponent<SetTerrainShader>().terrain = &bareTerrain;
    world.Step(0.02);
    EXPECT_EQ(ground.GetComponent<engine::TerrainTile>()->MaterialTemplate()->shader,
              engine::RenderPipelineAsset::TerrainLitShader);
    EXPECT_TRUE(world.GetLog().Contains("Terrain component is not assigned."));
    EXPECT_TRUE(world.GetLog().Contains("Terrain materialTemplate is null."));
}

}  // namespace
}  // namespace game
