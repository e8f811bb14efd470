// Map tiles: the file format and its refusals, bilinear heights, shared edges and the
// behaviour outside the map.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapTileIndex.hpp"
#include "game/world/tables/TableError.hpp"
#include "tests/worldgen/WorldData.hpp"

namespace game {
namespace {

// A 3 × 3 tile of 10 units (5-unit spacing) whose heights rise by 1 per column and 10 per row.
MapTile SmallTile() {
    // The origin is (100, 200). Three height samples over 10 units give a spacing of 10 / (3 - 1)
    // = 5; the ground weights have a coarser grid of 2 × 2.
    MapTile tile(100, 200, 10, 3, 2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) tile.SetHeight(column, row, column + 10 * row);
    // The four weights of a sample must add up to 255, as 0 + 55 + 100 + 100 does. This sample is
    // the last one in the file, which the "weights off" case relies on.
    tile.SetLayerSample(1, 1, {0, 55, 100, 100});
    return tile;
}

TEST(MapTile, RoundTripsThroughItsFile) {
    MapTile tile = SmallTile();
    std::vector<std::uint8_t> bytes = tile.Serialize();
    // A header of 32 bytes, nine heights of 2 bytes and four weight samples of 4 bytes: 32 + 18 +
    // 16 = 66.
    ASSERT_EQ(bytes.size(), 32u + 9 * 2 + 4 * 4);
    MapTile back = MapTile::Parse(bytes, "small.fht");
    // Comparing the bytes again covers the whole tile, including header fields not read one by one
    // below.
    EXPECT_EQ(back.Serialize(), bytes);
    EXPECT_EQ(back.OriginX(), 100);
    EXPECT_EQ(back.Spacing(), 5);
    // Heights lie row by row from the south, so the second row starts at index 3.
    EXPECT_EQ(back.Heights(), (std::vector<float>{0, 1, 2, 10, 11, 12, 20, 21, 22}));
    EXPECT_EQ(back.LayerSample(1, 1), (GroundWeights{0, 55, 100, 100}));
}

TEST(MapTile, HeightAtInterpolatesBetweenSamplesAndIsNoneOutside) {
    MapTile tile = SmallTile();
    // Inside the first cell the corners are 0, 1, 10 and 11, and their middle is 22 / 4 = 5.5. On
    // the east edge 207.5 lies halfway between 12 and 22, which gives 17. The far edges belong to
    // the tile, so a lookup there must not reach for a fourth row or column.
    struct Case {
        float x, z;
        std::optional<float> height;
    } cases[] = {
        {100, 200, 0.0f},        // south-west corner
        {110, 210, 22.0f},       // north-east corner
        {110, 200, 2.0f},        // south-east corner
        {105, 200, 1.0f},        // a sample on the south edge
        {102.5f, 200, 0.5f},     // between two edge samples
        {102.5f, 202.5f, 5.5f},  // inside a cell
        {110, 207.5f, 17.0f},    // east edge between samples
        {99.99f, 205, std::nullopt},
        {110.01f, 205, std::nullopt},
        {105, 199.99f, std::nullopt},
        {105, 210.01f, std::nullopt},
    };
    for (const Case& c : cases) {
        auto h = tile.HeightAt(c.x, c.z);
        // Stops before the value is read if one side has a height and the other has none.
        ASSERT_EQ(h.has_value(), c.height.has_value()) << c.x << ", " << c.z;
        if (h) {
            EXPECT_NEAR(*h, *c.height, 1e-4) << c.x << ", " << c.z;
        }
    }
    // The far corner falls exactly on weight sample (1, 1), so nothing is mixed in and the stored
    // 100 comes back as 100 / 255, about 0.39.
    auto layers = tile.LayersAt(110, 210);
    ASSERT_TRUE(layers);
    EXPECT_NEAR((*layers)[static_cast<int>(GroundLayer::Rock)], 100 / 255.0f, 1e-6);
}

// The parser names the first field that fails. Cut to 18 bytes, the file still holds originX at 12
// to 15 but ends inside originZ. A single sample per side is refused because the spacing divides
// by samples - 1. Adding 1 to the last byte raises that sample's sum to 256.
TEST(MapTile, BrokenFilesAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> breakIt;
        const char* field;
    } cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "magic"},
        {"version", [](auto& b) { b[4] = 2; }, "version"},
        {"one sample", [](auto& b) { b[6] = 1; }, "samples"},
        {"three layers", [](auto& b) { b[10] = 3; }, "layerCount"},
        {"header cut", [](auto& b) { b.resize(18); }, "originZ"},
        {"body cut", [](auto& b) { b.pop_back(); }, "heights"},
        {"extra byte", [](auto& b) { b.push_back(0); }, "heights"},
        {"zero size", [](auto& b) { std::fill(b.begin() + 20, b.begin() + 24, 0); }, "size"},
        {"nan origin",
         [](auto& b) {
             // Written byte by byte, lowest first, as the file stores its numbers, so the case
             // does not depend on the machine's own byte order.
             auto nan = std::bit_cast<std::uint32_t>(std::nanf(""));
             for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<std::uint8_t>(nan >> (8 * i));
         },
         "originX"},
        {"weights off", [](auto& b) { b.back() += 1; }, "layers"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so just one thing is wrong at a time.
        std::vector<std::uint8_t> bytes = SmallTile().Serialize();
        c.breakIt(bytes);
        try {
            MapTile::Parse(bytes, "broken.fht");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const TableError& e) {
            // The name given to the parser must come back in the error, so that a bad tile can be
            // found among hundreds.
            EXPECT_EQ(e.File(), "broken.fht") << c.what;
            EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
        }
    }
}

// Each tile is compared with its east and north neighbours, which covers every inner edge once.
// Stored values are compared rather than interpolated ones: the smallest difference would open a
// crack in the ground.
TEST(MapTiles, NeighboursShareTheirEdgesExactly) {
    const MapTileSet& ground = test::RealGround();
    for (int iz = 0; iz < MapBounds::TilesZ; ++iz) {
        for (int ix = 0; ix < MapBounds::TilesX; ++ix) {
            const MapTile& tile = ground.Tile(ix, iz);
            // The same sample count everywhere is what lets a row of one tile be matched with the
            // same row of its neighbour.
            ASSERT_EQ(tile.Samples(), MapTile::DefaultSamples);
            int last = tile.Samples() - 1;
            int layerLast = tile.LayerSamples() - 1;
            if (ix + 1 < MapBounds::TilesX) {
                const MapTile& east = ground.Tile(ix + 1, iz);
                for (int row = 0; row <= last; ++row)
                    ASSERT_EQ(tile.RawHeight(last, row), east.RawHeight(0, row))
                        << ix << ", " << iz;
                // The weights have their own grid, so their edges need a separate pass.
                for (int row = 0; row <= layerLast; ++row)
                    ASSERT_EQ(tile.LayerSample(layerLast, row), east.LayerSample(0, row));
            }
            if (iz + 1 < MapBounds::TilesZ) {
                const MapTile& north = ground.Tile(ix, iz + 1);
                for (int column = 0; column <= last; ++column)
                    ASSERT_EQ(tile.RawHeight(column, last), north.RawHeight(column, 0))
                        << ix << ", " << iz;
                for (int column = 0; column <= layerLast; ++column)
                    ASSERT_EQ(tile.LayerSample(column, layerLast), north.LayerSample(column, 0));
            }
        }
    }
}

TEST(MapTiles, HeightAtAgreesAcrossEdgesAndIsNoneOutsideTheMap) {
    const MapTileSet& ground = test::RealGround();
    // Along the seam between two tiles both tiles give the same ground.
    const MapTile& west = ground.Tile(4, 6);
    const MapTile& east = ground.Tile(5, 6);
    // Steps of 3.3 units fall mostly between samples, so the interpolation along the seam is
    // tested and not only the stored points.
    for (float z = east.OriginZ(); z <= east.OriginZ() + 400; z += 3.3f)
        EXPECT_EQ(west.HeightAt(east.OriginX(), z), east.HeightAt(east.OriginX(), z)) << z;
    // A shared corner of four tiles.
    float cx = ground.Tile(3, 3).OriginX();
    // The corner is the origin of tile (3, 3) and the far corner of (2, 2). Whichever tile the set
    // picks for it, the height must be the same.
    float cz = ground.Tile(3, 3).OriginZ();
    EXPECT_EQ(ground.HeightAt(cx, cz), ground.Tile(2, 2).HeightAt(cx, cz));
    EXPECT_EQ(ground.HeightAt(cx, cz), ground.Tile(3, 2).HeightAt(cx, cz));
    EXPECT_EQ(ground.HeightAt(cx, cz), ground.Tile(2, 3).HeightAt(cx, cz));
    EXPECT_EQ(*ground.HeightAt(cx, cz), ground.Tile(3, 3).SampleHeight(0, 0));

    // The map's own edges are ground; a step beyond them there is no tile.
    for (auto [x, z] :
         {std::pair{400.0f, 0.0f}, {7600.0f, 6400.0f}, {7600.0f, 0.0f}, {400.0f, 3000.0f}})
        EXPECT_TRUE(ground.HeightAt(x, z)) << x << ", " << z;
    // The ground begins at x = 400, not at 0, so the world's origin itself lies outside the map.
    for (auto [x, z] : {std::pair{399.99f, 100.0f},
                        {7600.01f, 100.0f},
                        {1000.0f, -0.01f},
                        {1000.0f, 6400.01f},
                        {0.0f, 0.0f}}) {
        EXPECT_FALSE(ground.HeightAt(x, z)) << x << ", " << z;
        // No tile may be returned here either; clamping to the nearest one would invent ground
        // beyond the edge.
        EXPECT_EQ(ground.TileAt(x, z), nullptr);
    }
    EXPECT_FALSE(ground.SlopeAt(400, 100));  // needs ground on both sides
}

TEST(MapTileIndex, CoversTheGridOnceAndRefusesBrokenCopies) {
    MapTileIndex index = MapTileIndex::Load(test::DataDir() / "map");
    // Tiles of 400 units over 7200 by 6400 units make 18 × 16 = 288.
    ASSERT_EQ(index.tiles.size(), 288u);
    EXPECT_EQ(index.tiles[0].key, "MapTile_00_00");
    // The first tile starts at x = 400 and is 400 wide, so its centre is at 600.
    EXPECT_EQ(index.tiles[0].CentreX(), 600);
    EXPECT_EQ(index.tiles[0].CentreZ(), 200);

    // Origins must lie on the 400-unit grid and inside the map: 1210.5 is between grid lines, and
    // z = 6400 is the north edge, where a further tile would start. The value 1e30 is too large
    // for an integer cell number, so it has to be refused before any such conversion. A file entry
    // must not lead out of the map folder.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* field;
    } cases[] = {
        {"missing tile", [](auto& j) { j["tiles"].erase(j["tiles"].begin() + 5); }, "tiles"},
        {"duplicate", [](auto& j) { j["tiles"][1]["origin"] = j["tiles"][0]["origin"]; }, "origin"},
        {"off grid", [](auto& j) { j["tiles"][3]["origin"][0] = 1210.5; }, "origin"},
        {"outside", [](auto& j) { j["tiles"][3]["origin"][1] = 6400; }, "origin"},
        {"far outside", [](auto& j) { j["tiles"][3]["origin"][0] = 1e30; }, "origin"},
        {"escaping file", [](auto& j) { j["tiles"][3]["file"] = "../../secret"; }, "file"},
        {"no seed", [](auto& j) { j.erase("seed"); }, "seed"},
    };
    // Starts from the real index, which is valid, so a refusal can come only from the change made
    // by the case.
    nlohmann::json real = nlohmann::json::parse(index.Serialize());
    for (const Case& c : cases) {
        nlohmann::json broken = real;
        c.breakIt(broken);
        try {
            MapTileIndex::Parse(broken.dump());
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const TableError& e) {
            EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace game
