#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "apps/tools/IconSet.hpp"
#include "engine/core/ReadFileText.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kTextures = fs::path(FH_SOURCE_DIR) / "data" / "present" / "textures";

// The committed pictures are exactly the generator's output, so a change of shapes that was
// not rerun shows here.
TEST(IconSet, CommittedPicturesEqualFreshGeneratorOutput) {
    fs::path out =
        fs::temp_directory_path() / ("farhollow-icons-" + std::to_string(std::random_device{}()));
    std::string command =
        "'" + std::string(FH_ICONGEN) + "' --out '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const IconSet::Icon& icon : IconSet::All()) {
        const std::string file = icon.key + ".png";
        ASSERT_TRUE(fs::exists(kTextures / file)) << file << " is not committed";
        EXPECT_TRUE(engine::ReadFileText(out / file) == engine::ReadFileText(kTextures / file))
            << file << " differs from the generator's output; rerun farhollow-icongen";
    }
    fs::remove_all(out);
}

// A button picture shows a light glyph at its centre on a see-through disc, clear corners.
TEST(IconSet, ButtonsHaveAGlyphOnADiscAndClearCorners) {
    for (const char* key : {"icon_jump", "icon_crouch", "icon_aim", "icon_hit"}) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load((kTextures / (std::string(key) + ".png")).c_str(), &width,
                                    &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << key;
        auto alpha = [&](int x, int y) { return pixels[(y * width + x) * 4 + 3]; };
        int glyph = 0;
        for (int i = 0; i < width * height; ++i)
            if (pixels[i * 4] > 200 && pixels[i * 4 + 3] > 200) ++glyph;
        EXPECT_EQ(alpha(0, 0), 0) << key;
        EXPECT_EQ(alpha(width - 1, height - 1), 0) << key;
        EXPECT_GT(alpha(width / 2, height / 8), 100) << key;  // the disc
        EXPECT_GT(glyph, width * height / 30) << key;
        stbi_image_free(pixels);
    }
}

// The strip's centre shows the heading the camera faces: with the compass offset of 160 the
// visible half starts at (yaw - 160) / 360, a quarter of the strip left of its centre.
TEST(IconSet, TheCompassStripPutsEachHeadingWhereTheCameraShowsIt) {
    for (float yaw : {0.0f, 90.0f, 160.0f, 250.0f, 340.0f}) {
        float start = (yaw - 160) / 360;
        start -= std::floor(start);
        float centre = start + 0.25f;
        EXPECT_NEAR(IconSet::CompassX(yaw), centre - std::floor(centre), 1e-5f) << yaw;
    }
}

}  // namespace
}  // namespace game
