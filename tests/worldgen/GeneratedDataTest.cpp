// The committed map data is exactly what the generators make: run them into a fresh folder and
// compare every file byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "engine/core/ReadFileText.hpp"
#include "tests/worldgen/WorldData.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Generated files of a map folder, relative to it (notes written by hand are not generated).
std::set<fs::path> GeneratedFiles(const fs::path& dir) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            files.insert(fs::relative(entry.path(), dir));
    return files;
}

int RunTool(const std::string& program, const fs::path& map, const std::string& more = "") {
    std::string command = "'" + program + "' --tables '" + (test::DataDir() / "tables").string() +
                          "' --map '" + map.string() + "'" + more;
    return std::system(command.c_str());
}

TEST(GeneratedData, CommittedMapEqualsFreshGeneratorOutput) {
    fs::path out = fs::temp_directory_path() /
                   ("farhollow-worldgen-" + std::to_string(std::random_device{}()));
    const fs::path textures = out.string() + "-textures";
    ASSERT_EQ(RunTool(FH_MAPGEN, out, " --textures '" + textures.string() + "'"), 0);
    ASSERT_EQ(RunTool(FH_NODEGEN, out), 0);
    ASSERT_EQ(RunTool(FH_GRASSGEN, out), 0);

    fs::path committed = test::DataDir() / "map";
    std::set<fs::path> fresh = GeneratedFiles(out);
    EXPECT_EQ(fresh, GeneratedFiles(committed));
    EXPECT_EQ(fresh.size(), 288u + 5);
    for (const fs::path& file : fresh)
        EXPECT_TRUE(engine::ReadFileText(out / file) == engine::ReadFileText(committed / file))
            << file
            << " differs from the generator's output; rerun farhollow-mapgen, "
               "farhollow-nodegen and farhollow-grassgen";
    EXPECT_TRUE(engine::ReadFileText(textures / "map_overview.png") ==
                engine::ReadFileText(test::DataDir() / "present" / "textures" / "map_overview.png"))
        << "the map overview differs from the generator's output; rerun farhollow-mapgen";
    fs::remove_all(out);
    fs::remove_all(textures);
}

}  // namespace
}  // namespace game
