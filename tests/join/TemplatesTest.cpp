/*
 * Checks the shipped object templates by instantiating them in a bare client world, with no server
 * or connection. The fixture gives the world the game's catalogue and Make builds one object per
 * key. The tests then compare components and data with what other code relies on: the parts a
 * character needs, the spawn points generated under data/map, and the asset key worked out for
 * each streamed object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/connection/StreamedKinds.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/terrain/PlayerSpawnPoints.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {
namespace {

class Templates : public ::testing::Test {
protected:
    Templates() : world(engine::World::Role::Client, {.logEcho = false}) {
        engine::Assets::Of(world).SetCatalogue(catalogue);
    }
    // The key must be in the catalogue, as the result is dereferenced without a check.
    engine::GameObject& Make(const std::string& key) {
        return *engine::Assets::Of(world).Instantiate(key);
    }
    // Declared before the world, so it is built first and outlives the world; the last test also
    // walks its keys.
    std::shared_ptr<const engine::AssetCatalogue> catalogue = GameCatalogue();
    engine::World world;
};

TEST_F(Templates, TheCharacterCarriesWhatTheJoinSetsUp) {
    engine::GameObject& character = Make("Character");
    EXPECT_NE(character.GetComponent<engine::NetworkIdentity>(), nullptr);
    EXPECT_NE(character.GetComponent<engine::MyTransformSync>(), nullptr);
    EXPECT_NE(character.GetComponent<engine::CharacterController>(), nullptr);
    EXPECT_NE(character.GetComponent<ClientInfo>(), nullptr);
    EXPECT_NE(character.GetComponent<Indicators>(), nullptr);
    EXPECT_NE(character.GetComponent<InventoryManager>(), nullptr);
    EXPECT_NE(character.GetComponent<MobileCharacterController>(), nullptr);
    EXPECT_NE(character.GetComponent<CraftManager>(), nullptr);
}

TEST_F(Templates, ThePlayerObjectSpawnsAtTheGeneratedPointsAndCarriesAStreamingVolume) {
    engine::GameObject& player = Make("PlayerManager");
    // Read afresh from the data files, so a template left behind after the points were regenerated
    // fails here.
    const auto generated =
        PlayerSpawnPoints::Load(std::string(FH_SOURCE_DIR) + "/data/map").playersSpawnPoints;
    // Compares the whole lists, so a missing point or a changed order fails as well.
    EXPECT_EQ(player.GetComponent<PlayerManager>()->playersSpawnPoints, generated);
    EXPECT_EQ(player.GetComponent<PlayerManager>()->characterTemplate, "Character");
    auto* volume = player.GetComponent<engine::SphereCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsTrigger());
    EXPECT_EQ(player.Layer(), engine::Layers::PlayerManager);
}

// The death panel's random points are the server's: a random respawn is never refused.
TEST_F(Templates, TheDeathPanelsRandomPointsAreTheGeneratedSpawnPoints) {
    const auto generated =
        PlayerSpawnPoints::Load(std::string(FH_SOURCE_DIR) + "/data/map").playersSpawnPoints;
    EXPECT_EQ(Make("DeathPanel").GetComponent<DeathPanelScript>()->vectorList, generated);
}

TEST_F(Templates, EveryStreamedObjectIsSentUnderItsOwnAssetKey) {
    int streamed = 0;
    for (const std::string& key : catalogue->TemplateKeys()) {
        const std::string file = catalogue->FindTemplate(key)->file;
        // Only templates whose file lies below a folder named streaming take part; the others are
        // neither checked nor counted.
        if (file.find("/streaming/") == std::string::npos) continue;
        engine::GameObject& object = Make(key);
        // The kind is found from the object's tag and layer alone, so a template with the wrong
        // tag or layer fails here.
        const StreamedKind* kind = StreamedKindOf(object.Tag(), object.Layer());
        ASSERT_TRUE(kind && kind->assetKey) << key;
        EXPECT_NE(object.GetComponent<engine::NetworkIdentity>(), nullptr) << key;
        EXPECT_NE(object.GetComponent<engine::Collider>(), nullptr) << key;
        // Works the key out from the finished object. It must lead back to the template the object
        // was made from, or a client told this key would build something else.
        const std::string* sent = kind->assetKey(object);
        ASSERT_NE(sent, nullptr) << key;
        EXPECT_EQ(*sent, key);
        ++streamed;
    }
    // Blocks at their three levels, deployables, grave and loot bag, loot boxes, the bush and the
    // world item of each of the 64 items.
    EXPECT_EQ(streamed, 8 * 3 + 12 + 2 + 4 + 1 + 64);
}

}  // namespace
}  // namespace game::test
