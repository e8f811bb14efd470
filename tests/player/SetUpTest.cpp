// The character's set-up on the shipped template: what the server strips and what the end of
// loading switches on, on the owner's phone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "game/world/FarmingSync.hpp"
#include "tests/join/GameCatalogue.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

// Whether each component the end of loading switches on is on.
std::vector<bool> SwitchedOn(engine::GameObject& body) {
    return {body.GetComponent<ItemPickupManager>()->Enabled(),
            body.GetComponent<GraveOpener>()->Enabled(),
            body.GetComponent<InventorySync>()->Enabled(),
            body.GetComponent<FarmingSync>()->Enabled(),
            body.GetComponent<InventoryManager>()->Enabled(),
            body.GetComponent<MainOpener>()->Enabled(),
            body.GetComponent<Indicators>()->Enabled()};
}

TEST(SetUp, TheServersBodyHasNoHitBoxCollidersAndKeepsTheInventoryOn) {
    JoinCluster join(1, GameCatalogue(nullptr, ComponentSet::Client));
    join.Cluster().Step();
    engine::GameObject& server = *join.Body(0);
    for (HitBox* box : server.GetComponentsInChildren<HitBox>(true))
        EXPECT_TRUE(box->GetGameObject().GetComponents<engine::Collider>().empty());
    EXPECT_TRUE(server.GetComponent<InventoryManager>()->Enabled());
    EXPECT_TRUE(server.GetComponent<engine::CharacterController>()->Enabled());
    // The phones' copies keep theirs, where the shooter's ray finds them.
    engine::GameObject& phone = *join.ClientManager(0)->character;
    ASSERT_FALSE(phone.GetComponentsInChildren<HitBox>(true).empty());
    for (HitBox* box : phone.GetComponentsInChildren<HitBox>(true))
        EXPECT_FALSE(box->GetGameObject().GetComponents<engine::Collider>().empty());
}

// The inventory and the vitals ask the server for their state when they start, so they start
// only when loading is done; the held item's sync is on from the start for late observers.
TEST(SetUp, TheEndOfLoadingSwitchesTheCharactersComponentsOn) {
    JoinCluster join(1, GameCatalogue(nullptr, ComponentSet::Client));
    engine::GameObject& phone = *join.ClientManager(0)->character;
    join.Cluster().Advance(1);
    EXPECT_EQ(SwitchedOn(phone), std::vector<bool>(7, false));
    EXPECT_TRUE(phone.GetComponent<ItemInHandSync>()->Enabled());
    phone.GetComponent<ScriptsSettings>()->EnableBasicScripts();
    EXPECT_EQ(SwitchedOn(phone), std::vector<bool>(7, true));
    EXPECT_EQ(phone.GetComponent<ScriptsSettings>()->canvas->Name(), "PlayerCanvas");
}

}  // namespace
}  // namespace game::test
