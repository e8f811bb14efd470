// The committed grass list: clumps on the meadows' ground, dense where a player stands in one;
// the file reads back exactly and broken copies are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "apps/tools/GrassGenerator.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/world/tables/TableError.hpp"
#include "tests/worldgen/WorldData.hpp"

namespace game {
namespace {

// Checks the shipped grass list against the real ground and the file format against damaged
// copies. The first test samples the list, which is loaded once and shared, and compares clumps
// with the height and grass weight below them. The second makes two clumps of its own, writes and
// reads them, then breaks the bytes one way at a time.
const std::vector<GrassData>& Shipped() {
    static std::vector<GrassData> list = GrassList::Load(test::DataDir() / "map" / GrassList::File);
    return list;
}

TEST(GrassList, ClumpsStandOnGrassyGroundAndFillAMeadow) {
    const std::vector<GrassData>& list = Shipped();
    ASSERT_GT(list.size(), 100000u);
    // Checks every 97th clump, which is still more than a thousand of them spread over the whole
    // list.
    for (std::size_t i = 0; i < list.size(); i += 97) {
        const GrassData& clump = list[i];
        auto height = test::RealGround().HeightAt(clump.position.x, clump.position.z);
        ASSERT_TRUE(height) << i;
        // Stored to 1/8 unit across and 1/128 up: on a 0.6 slope the ground moves up to 0.06.
        EXPECT_NEAR(clump.position.y, *height, 0.07) << i;
        // Layer 0 is the grass weight. The small allowance is needed because the stored position
        // is rounded, so the weight is read slightly beside the point where the clump was placed.
        EXPECT_GE((*test::RealGround().LayersAt(clump.position.x, clump.position.z))[0],
                  GrassGenerator::MinGrassLayer - 0.01f)
            << i;
        // A clump may turn about the vertical axis but must not lean with the slope.
        EXPECT_NEAR(clump.rotation.x, 0, 1e-6);
        EXPECT_NEAR(clump.rotation.z, 0, 1e-6);
    }
    // Somewhere a player sees thousands of clumps within the grass radius.
    std::size_t best = 0;
    // Each candidate is compared with the entire list, so the wide stride keeps this affordable:
    // 100000 clumps give 20 candidates and two million distances.
    for (std::size_t i = 0; i < list.size(); i += 5003) {
        std::size_t near = 0;
        for (const GrassData& other : list)
            if (std::hypot(other.position.x - list[i].position.x,
                           other.position.z - list[i].position.z) <= 130)
                ++near;
        best = std::max(best, near);
    }
    EXPECT_GE(best, 1500u);
}

TEST(GrassList, ReadsBackExactlyAndRefusesBrokenFiles) {
    // Rounded to the file's steps beforehand, since the test compares exactly. An x of 400.3 is no
    // multiple of 1/8 and could not come back unchanged.
    std::vector<GrassData> clumps = {
        GrassList::Quantised(
            {engine::Vec3(400.3f, 12.7f, 6399.9f), glm::angleAxis(2.5f, engine::Vec3(0, 1, 0))}),
        GrassList::Quantised({engine::Vec3(7600, -64, 0), engine::Identity()})};
    const std::vector<std::uint8_t> bytes = GrassList::Serialize(clumps);
    std::vector<GrassData> back = GrassList::Parse(bytes, "test");
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].position, clumps[i].position);
        EXPECT_EQ(back[i].rotation, clumps[i].rotation);
    }
    EXPECT_EQ(GrassList::Serialize(back), bytes);
    // A position the format cannot hold must be refused when writing, not wrapped round to some
    // other place.
    EXPECT_THROW(GrassList::Serialize({{engine::Vec3(-1, 0, 0), engine::Identity()}}),
                 std::out_of_range);

    using Change = std::function<void(std::vector<std::uint8_t>&)>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The header puts the count at bytes 8 to 11, lowest first. A 3 there promises more records
    // than follow, and 0x7F in the top byte claims 2130706434 clumps. The length must fit exactly,
    // so a byte too few or too many is refused too. The cut to 5 bytes ends inside the version.
    const std::vector<std::pair<const char*, Change>> broken = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"version", [](auto& b) { b[4] = 2; }},
        {"recordSize", [](auto& b) { b[6] = 9; }},
        {"clumps", [](auto& b) { b[8] = 3; }},
        {"count", [](auto& b) { b[11] = 0x7F; }},
        {"positionScale", [nan](auto& b) { std::memcpy(&b[12], &nan, 4); }},
        {"heightScale", [](auto& b) { std::fill(b.begin() + 20, b.begin() + 24, 0); }},
        {"clumps", [](auto& b) { b.pop_back(); }},
        {"clumps", [](auto& b) { b.push_back(0); }},
        {"version", [](auto& b) { b.resize(5); }},
    };
    for (const auto& [field, change] : broken) {
        std::vector<std::uint8_t> copy = bytes;
        change(copy);
        try {
            GrassList::Parse(copy, "grass.fhg");
            ADD_FAILURE() << field << ": accepted";
        } catch (const TableError& error) {
            // The message must name the damaged field; being refused for some other reason is a
            // failure.
            EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace game
