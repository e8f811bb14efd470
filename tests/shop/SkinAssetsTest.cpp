// The shipped shop sells skins for skinable items with a hand model, each with its icon and its
// held-model material, as the generators write them.
#include <gtest/gtest.h>

#include <fstream>

#include "apps/tools/SkinSet.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/present/render/MaterialLibrary.hpp"
#include "engine/present/render/TextureLibrary.hpp"
#include "game/world/tables/GameTables.hpp"

namespace {

const std::filesystem::path kData = std::filesystem::path(FH_SOURCE_DIR) / "data";

TEST(SkinAssetsTest, EveryShopSkinFitsASkinableItemAndHasItsIconAndMaterial) {
    // The shop file drives the test: each entry is looked up in the item table, the textures and
    // the materials, so a new skin needs its part in all three.
    const auto tables = game::GameTables::Load(kData / "tables");
    engine::TextureLibrary textures;
    textures.LoadFolder(kData / "present" / "textures");
    engine::MaterialLibrary materials;
    materials.LoadFile(kData / "present" / "materials.json");
    const auto shop = nlohmann::json::parse(std::ifstream(kData / "backend" / "shop.json"));
    std::map<int, int> skinsPerItem;
    for (const auto& [key, entry] : shop.items()) {
        const std::string name = entry["skinName"];
        const game::Inventory_Script* item = tables->FindItem(entry["modelId"]);
        // Fatal, because the next lines dereference the item. The later checks are not, so one run
        // reports everything a skin lacks.
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->isSkinable) << name;
        EXPECT_FALSE(item->inHandName.empty()) << name << ": no held model to wear it";
        // Both assets are found by name alone: BirchHatchet needs BirchHatchetIcon and
        // BirchHatchetMaterial.
        EXPECT_TRUE(textures.Contains(name + "Icon")) << name;
        EXPECT_TRUE(materials.Find(name + "Material")) << name;
        // A new key starts at 0, so the value is the number of skins seen for that item.
        ++skinsPerItem[item->id];
    }
    EXPECT_TRUE(std::any_of(skinsPerItem.begin(), skinsPerItem.end(), [](const auto& item) {
        return item.second > 1;
    })) << "one item has two skins, so that the bench offers a choice";
}

TEST(SkinAssetsTest, CommittedMaterialsEqualFreshGeneratorOutput) {
    // Compares text, not parsed JSON: a different indent or a missing final newline fails even
    // when the values agree.
    EXPECT_EQ(engine::ReadFileText(kData / "present" / "materials.json"),
              game::SkinSet::Materials().dump(2) + "\n")
        << "rerun farhollow-skingen";
}

}  // namespace
