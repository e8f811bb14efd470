/*
 * Plans a grid of square camera views, has a callback draw each one, and joins the results into
 * one picture in memory before writing it. Plan checks the settings and CaptureMap calls it first,
 * so nothing is allocated or drawn for a bad plan. The drawing itself is left to the callback,
 * which must return tiles of the planned resolution.
 */
#include "apps/tools/MapScreenshot.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "apps/tools/WritePng.hpp"

namespace game {

namespace {

int TilesAcross(float start, float end, float orthographicSize) {
    // A tile shows twice the orthographic size. The default x range gives 5400 / 1200 = 4.5, so 5
    // tiles; the default z range gives 3.83, so 4.
    const double tiles = std::ceil((double(end) - start) / (2.0 * orthographicSize));
    // Written as a negation so that NaN fails too. The upper limit keeps the cast to int in range,
    // and 0 tells Plan there is no usable count.
    if (!(tiles >= 1) || tiles > 1e6) return 0;
    return static_cast<int>(tiles);
}

// Stream formatting drops trailing zeros: 1200 logs as "1200", where std::to_string would give
// "1200.000000".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

int MapScreenshot::TilesX() const {
    return TilesAcross(startPosition.x, endPosition.x, orthographicSize);
}

int MapScreenshot::TilesY() const {
    return TilesAcross(startPosition.y, endPosition.y, orthographicSize);
}

std::vector<MapScreenshot::Tile> MapScreenshot::Plan() const {
    if (!(orthographicSize > 0) || tileResolution < 1)
        throw std::invalid_argument("the orthographic size and tile resolution must be positive");
    const int across = TilesX();
    const int down = TilesY();
    if (across < 1 || down < 1)
        throw std::invalid_argument("the end position must lie east and north of the start");
    const std::uint64_t width = std::uint64_t(tileResolution) * std::uint64_t(across);
    const std::uint64_t height = std::uint64_t(tileResolution) * std::uint64_t(down);
    // Each side is checked before the product, which then stays within 2^62 and can't overflow.
    // The division by 3 allows for the three bytes of each pixel.
    if (width > MaxPictureBytes || height > MaxPictureBytes || width * height > MaxPictureBytes / 3)
        throw std::invalid_argument("a picture of " + std::to_string(width) + " × " +
                                    std::to_string(height) + " pixels is too large");
    std::vector<Tile> tiles;
    for (int y = 0; y < down; ++y)
        for (int x = 0; x < across; ++x)
            tiles.push_back({x, y, startPosition.x + 2 * orthographicSize * float(x),
                             startPosition.y + 2 * orthographicSize * float(y)});
    return tiles;
}

std::filesystem::path MapScreenshot::CaptureMap(const RenderTile& render,
                                                const std::filesystem::path& folder,
                                                const LogLine& log) const {
    const std::vector<Tile> tiles = Plan();
    const std::size_t side = std::size_t(tileResolution);
    const std::size_t width = side * std::size_t(TilesX());
    const std::size_t height = side * std::size_t(TilesY());
    // Top row first, as the picture is written: the south edge is the last row.
    std::vector<std::uint8_t> picture(width * height * 3);
    for (const Tile& tile : tiles) {
        log("x: " + Number(tile.worldX) + " x: " + Number(tile.worldZ));
        const std::vector<std::uint8_t> pixels = render(tile);
        // The row copies below rely on this size and would read past the end of a shorter tile.
        if (pixels.size() != side * side * 3)
            throw std::runtime_error("a tile came back with the wrong number of pixels");
        for (std::size_t row = 0; row < side; ++row) {
            // Rows count upwards from the south here and are flipped on writing. With 4 tiles of
            // 4000 rows, row 0 of tile y = 0 lands on picture row 15999, and row 3999 of tile y =
            // 3 on row 0.
            const std::size_t fromSouth = std::size_t(tile.y) * side + row;
            std::copy_n(pixels.begin() + std::ptrdiff_t(row * side * 3), side * 3,
                        picture.begin() + std::ptrdiff_t(((height - 1 - fromSouth) * width +
                                                          std::size_t(tile.x) * side) *
                                                         3));
        }
    }
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / FileName;
    // Plan's limit on the pixel count also keeps both sides well within int.
    WritePng(file, int(width), int(height), 3, picture);
    log("Map screenshot saved to: " + file.string());
    return file;
}

}  // namespace game
