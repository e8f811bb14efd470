// The content hash that joining clients must match: layout-independent, content-dependent.
#include <gtest/gtest.h>

#include <functional>

#include "game/world/tables/GameTables.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game {
namespace {

TEST(ContentHash, SameContentHashesAlikeHoweverItIsLaidOut) {
    auto fromFiles = GameTables::Parse(test::RealSources());
    test::TableJson json = test::TableJson::Real();
    // The dumps use 8-space, compact and 1-space indentation, and nlohmann::json keeps object keys
    // sorted, so key order can differ from the files too.
    TableSources relaid{json.items.dump(8), json.recipes.dump(), json.game.dump(1)};
    auto fromRelaid = GameTables::Parse(relaid);
    EXPECT_EQ(fromFiles->ContentHash(), fromRelaid->ContentHash());
    // Two hex digits per byte give 64 characters for a 32-byte hash.
    EXPECT_EQ(fromFiles->ContentHashHex().size(), 64u);
}

TEST(ContentHash, AnyChangedValueChangesTheHash) {
    auto real = GameTables::Parse(test::RealSources());
    // One change per table (items, recipes, game), so a table left out of the hash fails its own
    // case.
    const std::function<void(test::TableJson&)> changes[] = {
        [](test::TableJson& t) { t.Item("Satchel Charge")["damageToMetalBuildings"] = 171.0; },
        [](test::TableJson& t) { t.recipes[0]["craftTime"] = 4; },
        [](test::TableJson& t) { t.game["recyclerSpawnPoints"][0]["yaw"] = 141.0; },
    };
    for (const auto& change : changes) {
        // A fresh copy per change keeps the edits from adding up, so a differing hash is due to
        // this one edit.
        test::TableJson json = test::TableJson::Real();
        change(json);
        EXPECT_NE(GameTables::Parse(json.Sources())->ContentHash(), real->ContentHash());
    }
}

}  // namespace
}  // namespace game
