// The scene components reached through a static Instance that the last woken copy takes.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"

namespace game {
namespace {

// An empty fixture: the typed suite runs the test below once for each class in the list, with that
// class as TypeParam.
template <class T>
class LastWokenInstance : public ::testing::Test {};

using Classes = ::testing::Types<HUDMessage, GameMultiplayerManager, ResourceHealthManager,
                                 GameManager, GrassRenderingSystem, SettingsCanvas>;
TYPED_TEST_SUITE(LastWokenInstance, Classes);

// Waking a second copy redirects Instance but does not destroy the first.
TYPED_TEST(LastWokenInstance, ASecondCopyTakesOverAndTheFirstStays) {
    engine::World world(engine::World::Role::Client, {.logEcho = false});
    auto& first = world.CreateObject("first").AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(world), &first);
    auto& second = world.CreateObject("second").AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(world), &second);
    EXPECT_FALSE(first.GetGameObject().IsDestroying());
    // Destroying the current holder clears Instance at once, before any step. It does not fall
    // back to the first copy, though that one still exists, so callers must expect null.
    world.Destroy(&second.GetGameObject());
    EXPECT_EQ(TypeParam::Instance(world), nullptr);
}

}  // namespace
}  // namespace game
