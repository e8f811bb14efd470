// The map photographer's plan and picture, with tiles drawn by a stand-in that paints each tile
// in a colour of its own.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/tools/MapScreenshot.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// A tile's place in the list is y × 5 + x, and its centre is the start plus 1200 per column or
// row. Tile 19 is column 4 of row 3: 1200 + 4 × 1200 = 6000 and 400 + 3 × 1200 = 4000.
TEST(MapScreenshot, TheDefaultsPlanTwentyTilesInRowsOfFive) {
    const MapScreenshot shot;
    const auto tiles = shot.Plan();
    ASSERT_EQ(tiles.size(), 20u);
    EXPECT_EQ(shot.TilesX(), 5);
    EXPECT_EQ(shot.TilesY(), 4);
    // Row by row from the south, 1200 units apart.
    EXPECT_EQ(tiles[0].worldX, 1200);
    EXPECT_EQ(tiles[0].worldZ, 400);
    EXPECT_EQ(tiles[4].worldX, 6000);
    EXPECT_EQ(tiles[5].x, 0);
    EXPECT_EQ(tiles[5].y, 1);
    EXPECT_EQ(tiles[5].worldZ, 1600);
    EXPECT_EQ(tiles[19].worldX, 6000);
    EXPECT_EQ(tiles[19].worldZ, 4000);
}

TEST(MapScreenshot, PlansWithoutTilesOrWithAnOversizedPictureAreRefused) {
    struct Case {
        const char* what;
        int resolution;
        float size;
        engine::Vec2 end;
    };
    // Each case spoils one setting of an otherwise valid plan of 5 × 4 tiles. At 12000 pixels a
    // tile the picture is 60000 × 48000 at three bytes each, about 8.6 GB. At 2000000000 the width
    // alone passes 32 bits, and the product of both sides passes 64 bits, so a size check done
    // after the multiplication could wrap round and accept it.
    const Case cases[] = {
        {"end west of the start", 4000, 600, {1000, 5000}},
        {"zero orthographic size", 4000, 0, {6600, 5000}},
        {"no pixels", 0, 600, {6600, 5000}},
        {"a picture beyond two gigabytes", 12000, 600, {6600, 5000}},
        {"pixel counts that overflow", 2000000000, 600, {6600, 5000}},
    };
    for (const Case& c : cases) {
        MapScreenshot shot;
        shot.tileResolution = c.resolution;
        shot.orthographicSize = c.size;
        shot.endPosition = c.end;
        EXPECT_THROW(shot.Plan(), std::invalid_argument) << c.what;
    }
}

TEST(MapScreenshot, EachTileLandsInItsBlockWithNorthUp) {
    MapScreenshot shot;
    // Tiles of 4 pixels in 3 columns and 2 rows make a picture of 12 × 8. Their spacing is twice
    // the orthographic size, 20 units, so columns stand at 0, 20 and 40 and rows at 0 and 20.
    shot.tileResolution = 4;
    shot.orthographicSize = 10;
    shot.startPosition = {0, 0};
    shot.endPosition = {50, 30};  // 3 × 2 tiles
    const fs::path folder =
        fs::temp_directory_path() / ("farhollow-mapshot-" + std::to_string(std::random_device{}()));
    std::vector<std::string> lines;
    const fs::path file = shot.CaptureMap(
        [](const MapScreenshot::Tile& tile) {
            // Red: the column, green: the row, blue: 255 on the tile's southern row only.
            std::vector<std::uint8_t> pixels;
            // Row 0 of a tile's pixels is its southern edge, and the buffer holds 4 × 4 pixels of
            // three bytes. Column 2 gives red 200, which still fits in a byte.
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    pixels.insert(pixels.end(),
                                  {std::uint8_t(100 * tile.x), std::uint8_t(100 * tile.y),
                                   std::uint8_t(row == 0 ? 255 : 0)});
            return pixels;
        },
        folder, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(file, folder / "MapScreenshot123.png");
    // The second number in each line is the row's position to the north, although it carries the
    // same label as the first. The tiles are reported in plan order, before the line about the
    // saved file.
    EXPECT_EQ(lines, (std::vector<std::string>{"x: 0 x: 0", "x: 20 x: 0", "x: 40 x: 0",
                                               "x: 0 x: 20", "x: 20 x: 20", "x: 40 x: 20",
                                               "Map screenshot saved to: " + file.string()}));

    int width = 0, height = 0, channels = 0;
    stbi_uc* picture = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(picture, nullptr);
    // The size is asserted first, so the pixel lookups below stay inside the loaded picture.
    ASSERT_EQ(width, 12);
    ASSERT_EQ(height, 8);
    auto pixel = [&](int x, int yFromTop) { return picture + (yFromTop * width + x) * 3; };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const int tileX = x / 4, tileY = (7 - y) / 4;  // the southern row is at the bottom
            EXPECT_EQ(pixel(x, y)[0], 100 * tileX) << x << ", " << y;
            EXPECT_EQ(pixel(x, y)[1], 100 * tileY) << x << ", " << y;
            // Blue marks the southern row of each tile, which lands at y = 7 for the lower tiles
            // and y = 3 for the upper ones. A picture flipped only inside its tiles would fail
            // here while red and green still matched.
            EXPECT_EQ(pixel(x, y)[2], (7 - y) % 4 == 0 ? 255 : 0) << x << ", " << y;
        }
    stbi_image_free(picture);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace game
