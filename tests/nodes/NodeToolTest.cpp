/*
 * Runs the node table reset on a file in a temporary folder and compares the text it leaves
 * behind. A reset rewrites list indices and start healths from row order and templates, changes
 * nothing in a table already reset, and on an unknown key throws without touching the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "apps/tools/NodeHealthReset.hpp"
#include "engine/core/ReadFileText.hpp"
#include "game/world/tables/TableError.hpp"

namespace game::test {

namespace {

namespace fs = std::filesystem;

// Loaded on the first call and then shared by the tests for the rest of the run; the static keeps
// the returned reference valid.
const engine::AssetCatalogue& Templates() {
    static const auto catalogue = NodeHealthReset::LoadCatalogue(fs::path(FH_SOURCE_DIR) / "data");
    return *catalogue;
}

struct NodeToolTest : ::testing::Test {
    // The random suffix keeps test processes that run side by side out of each other's folder.
    fs::path map = fs::temp_directory_path() /
                   ("farhollow-nodetool-" + std::to_string(std::random_device{}()));
    void SetUp() override { fs::create_directories(map); }
    void TearDown() override { fs::remove_all(map); }
    void Write(const std::string& text) { std::ofstream(map / ResourceNodeTable::File) << text; }
};

}  // namespace

TEST_F(NodeToolTest, TheCommittedTableIsAlreadyReset) {
    const fs::path committed = fs::path(FH_SOURCE_DIR) / "data/map" / ResourceNodeTable::File;
    fs::copy_file(committed, map / ResourceNodeTable::File);
    NodeHealthReset::ResetFile(Templates(), map);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole tables.
    EXPECT_TRUE(*engine::ReadFileText(map / ResourceNodeTable::File) ==
                *engine::ReadFileText(committed));
}

TEST_F(NodeToolTest, RowsGetTheirPositionAndTheirTemplatesStartHealth) {
    Write(R"({"seed": 3, "nodes": [
        {"listIndex": 5, "key": "Node_Stone", "position": [1000, 20, 1000], "yAngle": 10, "startHealth": 1},
        {"listIndex": 5, "key": "Node_Tree_Oak", "position": [1010.5, 21, 1000], "yAngle": 0, "startHealth": 77.5}
    ]})");
    NodeHealthReset::ResetFile(Templates(), map);
    // The repeated listIndex 5 becomes 0 and 1 by row order, and the healths 1 and 77.5 both
    // become the templates' 500. Key order, number format and line breaks are part of the expected
    // text.
    EXPECT_EQ(*engine::ReadFileText(map / ResourceNodeTable::File),
              "{\n  \"seed\": 3,\n  \"nodes\": [\n"
              "    {\"key\":\"Node_Stone\",\"listIndex\":0,\"position\":[1000.0,20.0,1000.0],"
              "\"startHealth\":500.0,\"yAngle\":10.0},\n"
              "    {\"key\":\"Node_Tree_Oak\",\"listIndex\":1,\"position\":[1010.5,21.0,1000.0],"
              "\"startHealth\":500.0,\"yAngle\":0.0}\n"
              "  ]\n}\n");
}

TEST_F(NodeToolTest, AKeyWithoutANodeTemplateNamesItsRowAndWritesNothing) {
    const std::string text = R"({"seed": 3, "nodes": [
        {"listIndex": 0, "key": "Node_Stone", "position": [1000, 20, 1000], "yAngle": 0, "startHealth": 500},
        {"listIndex": 1, "key": "Node_Palm", "position": [1010, 20, 1000], "yAngle": 0, "startHealth": 500}
    ]})";
    Write(text);
    try {
        NodeHealthReset::ResetFile(Templates(), map);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "accepted an unknown key";
    } catch (const TableError& e) {
        EXPECT_EQ(e.Entry(), "node 1");
        EXPECT_EQ(e.Field(), "key");
    }
    // Row 0 is valid and the input is not laid out as a reset writes it, so even a partial rewrite
    // would show here.
    EXPECT_EQ(*engine::ReadFileText(map / ResourceNodeTable::File), text);
}

}  // namespace game::test
