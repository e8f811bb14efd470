// The committed node, bush and spawn tables: consistent rows on the ground, nothing on steep
// slopes or near the fixed sites and spawns; broken copies refused.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "apps/tools/NodeGenerator.hpp"
#include "game/terrain/BushTable.hpp"
#include "game/terrain/NodeKind.hpp"
#include "game/terrain/PlayerSpawnPoints.hpp"
#include "game/terrain/ResourceNodeTable.hpp"
#include "game/terrain/TerrainPads.hpp"
#include "game/world/tables/TableError.hpp"
#include "tests/worldgen/WorldData.hpp"

namespace game {
namespace {

// The static is filled on the first call and shared by the tests after that. If loading throws, it
// stays uninitialised and the next call tries again.
const ResourceNodeTable& Nodes() {
    static ResourceNodeTable table = ResourceNodeTable::Load(test::DataDir() / "map");
    return table;
}

const BushTable& Bushes() {
    static BushTable table = BushTable::Load(test::DataDir() / "map");
    return table;
}

const PlayerSpawnPoints& Spawns() {
    static PlayerSpawnPoints table = PlayerSpawnPoints::Load(test::DataDir() / "map");
    return table;
}

// Height is left out, so only the spacing on the map counts: (0, 5, 0) and (3, 90, 4) are 5 apart.
float GroundDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Every placed thing stands on the ground, on no steep slope, clear of the fixed sites and the
// spawns.
void ExpectWellPlaced(const engine::Vec3& p, const std::string& what) {
    // A failed ASSERT returns from this helper only, so a calling loop still goes on to its next
    // row. It must come before the height is dereferenced.
    auto height = test::RealGround().HeightAt(p.x, p.z);
    ASSERT_TRUE(height) << what;
    EXPECT_NEAR(p.y, *height, 0.011) << what;
    EXPECT_LE(*test::RealGround().SlopeAt(p.x, p.z), NodeGenerator::MaxSlope) << what;
    // A distance of exactly ClearRadius passes. The first site that is too close ends the check
    // for this item.
    for (const engine::Vec3& site : TerrainPads::AuthoredPoints(test::RealTables()))
        ASSERT_GE(GroundDistance(p, site), TerrainPads::ClearRadius) << what;
    for (const engine::Vec3& spawn : Spawns().playersSpawnPoints)
        ASSERT_GE(GroundDistance(p, spawn), TerrainPads::ClearRadius) << what;
}

TEST(NodeTable, RowsAreConsistentAndEveryKindIsWellRepresented) {
    const ResourceNodeTable& table = Nodes();
    std::map<std::string_view, int> byTag;
    for (std::size_t i = 0; i < table.nodes.size(); ++i) {
        const ResourceNodeEntry& node = table.nodes[i];
        // Each row must carry its own position in the list, so a gap, a duplicate or a reordering
        // fails here.
        ASSERT_EQ(node.listIndex, static_cast<int>(i));
        // Find gives null for a key it does not know, so the ASSERT has to precede every use of
        // kind.
        const NodeKind* kind = NodeKind::Find(node.key);
        ASSERT_NE(kind, nullptr) << node.key;
        EXPECT_EQ(node.startHealth, kind->startHealth);
        ++byTag[kind->tag];
        ExpectWellPlaced(node.position, "node " + std::to_string(i));
    }
    // The counts are lower bounds, so a regenerated table may differ in size. A tag that never
    // occurred reads as 0 here and fails.
    EXPECT_GE(byTag["Tree"], 3000);
    EXPECT_GE(byTag["Stone"], 300);
    EXPECT_GE(byTag["IronOre"], 150);
    EXPECT_GE(byTag["SulfureOre"], 100);
}

TEST(NodeTable, BushesAreWellPlaced) {
    EXPECT_EQ(Bushes().nettleServerTemplate, BushTable::NettleTemplate);
    EXPECT_GE(Bushes().bushes.size(), 300u);
    for (std::size_t i = 0; i < Bushes().bushes.size(); ++i)
        ExpectWellPlaced(Bushes().bushes[i].position, "bush " + std::to_string(i));
}

TEST(NodeTable, SpawnPointsAreSpreadOnLevelGroundAwayFromNodes) {
    const auto& points = Spawns().playersSpawnPoints;
    ASSERT_GE(points.size(), NodeGenerator::MinSpawnPoints);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3& p = points[i];
        EXPECT_NEAR(p.y, *test::RealGround().HeightAt(p.x, p.z), 0.011);
        EXPECT_LT(*test::RealGround().SlopeAt(p.x, p.z), NodeGenerator::SpawnSlope);
        EXPECT_GT(p.y, TerrainModel::SeaLevel);
        // Comparing only with earlier points covers each pair once: 4 points give 6 comparisons. A
        // gap of exactly 800 fails.
        for (std::size_t k = 0; k < i; ++k) EXPECT_GT(GroundDistance(p, points[k]), 800) << i;
    }
}

// Each case makes one edit to a fresh copy of valid JSON, so the refusal can be pinned to that
// edit and must name the expected row and field.
TEST(NodeTable, BrokenCopiesAreRefusedNamingTheRowAndField) {
    struct Case {
        // breakIt changes the JSON in place. The entry is the row label expected in the error,
        // empty when the fault concerns the whole table and not one row.
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* entry;
        const char* field;
    } cases[] = {
        {"index off", [](auto& j) { j["nodes"][2]["listIndex"] = 3; }, "node 2", "listIndex"},
        {"unknown key", [](auto& j) { j["nodes"][4]["key"] = "Node_Gold"; }, "node 4", "key"},
        {"bush as node", [](auto& j) { j["nodes"][4]["key"] = "Bush_Nettle"; }, "node 4", "key"},
        {"off the map", [](auto& j) { j["nodes"][1]["position"][0] = 7600.5; }, "node 1",
         "position"},
        {"two numbers", [](auto& j) { j["nodes"][1]["position"].erase(2); }, "node 1", "position"},
        {"huge", [](auto& j) { j["nodes"][1]["position"][1] = 1e300; }, "node 1", "position"},
        {"text y", [](auto& j) { j["nodes"][1]["position"][1] = "high"; }, "node 1", "position"},
        {"full turn", [](auto& j) { j["nodes"][0]["yAngle"] = 360; }, "node 0", "yAngle"},
        {"dead node", [](auto& j) { j["nodes"][0]["startHealth"] = 0; }, "node 0", "startHealth"},
        {"no health", [](auto& j) { j["nodes"][0].erase("startHealth"); }, "node 0", "startHealth"},
        {"no rows", [](auto& j) { j.erase("nodes"); }, "", "nodes"},
    };
    // The first rows of the real table are fixture enough.
    ResourceNodeTable head = Nodes();
    // The cases index rows 0 to 4, so five rows is the least that works. Cutting the copy leaves
    // the shared table whole for the other tests.
    head.nodes.resize(5);
    nlohmann::json real = nlohmann::json::parse(head.Serialize());
    for (const Case& c : cases) {
        // Copying anew keeps one case's damage out of the next.
        nlohmann::json broken = real;
        c.breakIt(broken);
        try {
            // Parse must throw to skip the failure line below it. An exception of another type is
            // not caught here and fails the test as well.
            ResourceNodeTable::Parse(broken.dump());
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const TableError& e) {
            EXPECT_EQ(e.File(), ResourceNodeTable::File) << c.what;
            EXPECT_EQ(e.Entry(), c.entry) << c.what << ": " << e.what();
            EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
        }
    }
    // Truncated JSON must also surface as a TableError, not as the JSON library's own exception.
    // These last three checks look at the exception type only, not at the entry or field.
    EXPECT_THROW(ResourceNodeTable::Parse("{\"seed\": 1, \"nodes\": ["), TableError);
    EXPECT_THROW(
        BushTable::Parse(R"({"seed": 1, "nettleServerTemplate": "Node_Stone", "bushes": []})"),
        TableError);
    EXPECT_THROW(PlayerSpawnPoints::Parse(R"({"playersSpawnPoints": []})"), TableError);
}

}  // namespace
}  // namespace game
