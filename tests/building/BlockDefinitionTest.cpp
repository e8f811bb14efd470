// Blocks of one shipped template share one copy of its authored values, and each template's
// blocks read their own: the copy a block is given is never another template's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/net/NetworkServer.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

// Hands back a reference into the catalogue's own template, not a copy. Just the components on the
// template's root are looked through.
const nlohmann::json& AuthoredFields(engine::World& world, const std::string& key) {
    const engine::Template* source = engine::Assets::Of(world).Catalogue()->FindTemplate(key);
    EXPECT_NE(source, nullptr) << key;
    for (const auto& entry : source->root.components)
        if (entry.type == "BlockInfo") return entry.fields;
    // Static, so the reference returned after the failure still points at a live value.
    static const nlohmann::json none;
    ADD_FAILURE() << key << " has no BlockInfo";
    return none;
}

// Keeps the authored order, since the vectors are compared element by element. A template without
// the field gives an empty list.
std::vector<UpgradeResource> Steps(const nlohmann::json& fields) {
    std::vector<UpgradeResource> steps;
    for (const auto& step : fields.value("upgradeResource", nlohmann::json::array()))
        steps.push_back({step["item"].get<std::int32_t>(), step["amount"].get<std::int32_t>()});
    return steps;
}

TEST(BlockDefinition, CopiesOfATemplateShareItsValuesAndNoOtherTemplates) {
    const std::vector<std::string> keys = {"Block_Foundation", "Block_Foundation_Stone",
                                           "Block_Foundation_Metal", "Block_DoorFrame",
                                           "Block_DoorFrame_Metal"};
    BuildingWorld world;
    std::vector<std::vector<engine::Ref<BlockInfo>>> copies;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        copies.emplace_back();
        for (int c = 0; c < 2; ++c) {
            // Twenty units between neighbours keep the blocks apart: the plain door frames (k = 3)
            // stand at x = 60, z = 0 and z = 20.
            const engine::Vec3 at{20.f * float(k), 0.5f, 20.f * float(c)};
            engine::GameObject* object =
                engine::NetworkServer::Of(world.Server())
                    .Spawn(keys[k], at, engine::Identity(), {.hidden = true});
            ASSERT_NE(object, nullptr) << keys[k];
            copies.back().emplace_back(object->GetComponent<BlockInfo>());
        }
    }
    // Outlasts the 3.2 s a block's probe needs. The copies are held as Refs, so one that vanished
    // meanwhile shows up as null below.
    world.Run(3.5);
    std::vector<const BlockDefinition*> seen;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keys[k]);
        const nlohmann::json& fields = AuthoredFields(world.Server(), keys[k]);
        BlockInfo* first = copies[k][0].Get();
        BlockInfo* second = copies[k][1].Get();
        ASSERT_TRUE(first && second);
        const BlockDefinition& definition = first->Definition();
        // Addresses are compared, not values: equal contents in two separate definitions would not
        // count as sharing.
        EXPECT_EQ(&definition, &second->Definition());
        // Each definition is checked against all earlier ones, so after five keys all ten pairs
        // have been compared.
        for (const BlockDefinition* other : seen) EXPECT_NE(&definition, other);
        seen.push_back(&definition);
        // The defaults stand in for fields the template leaves out.
        EXPECT_EQ(definition.buildingName, fields.value("buildingName", ""));
        EXPECT_EQ(definition.destroyFX_assetReference,
                  fields.value("destroyFX_assetReference", ""));
        EXPECT_EQ(definition.clientParts, fields.value("clientParts", ""));
        EXPECT_EQ(definition.assetReferenceNameList,
                  fields.value("assetReferenceNameList", std::vector<std::string>{}));
        EXPECT_EQ(definition.upgradeResource, Steps(fields));
        // The door points are read from each block instead of the shared definition, and just
        // their number is compared.
        const auto doorPoints =
            fields.value("doorConnectionPoints", std::vector<std::string>{}).size();
        EXPECT_EQ(first->doorConnectionPoints.size(), doorPoints);
        EXPECT_EQ(second->doorConnectionPoints.size(), doorPoints);
    }
}

}  // namespace
}  // namespace game::test
