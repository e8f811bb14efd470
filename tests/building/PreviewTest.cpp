/*
 * Checks how a preview judges its spot from what it touches, and that a phone's preview wears the
 * material of that verdict. Each case builds a world of one role, puts blocks in it, lets them
 * settle, then makes the preview, lets it settle too and asks for its verdict. Two further tests
 * cover a verdict that outlives its contact and the names previews carry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "game/building/BuildingBlock.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {
namespace {

// A world of one role with the shipped templates and a flat ground whose top is y = 0.
class PreviewWorld {
public:
    // The role, the active flags and the catalogue's component set have to agree, so callers pass
    // the set that matches `server`. The catalogue is set here because Make instantiates from it.
    explicit PreviewWorld(bool server, ComponentSet set)
        : world(server ? engine::World::Role::Server : engine::World::Role::Client,
                {.name = server ? "server" : "client", .logEcho = false, .logCapture = true}) {
        world.SetServerActive(server);
        world.SetClientActive(!server);
        engine::Assets::Of(world).SetCatalogue(GameCatalogue(nullptr, set));
        engine::PhysicsWorld::Of(world);
        engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(engine::Layers::Terrain);
        // The box is 10 high and centred at -5, so its top face is at -5 + 5 = 0.
        ground.GetTransform().SetPosition({0, -5, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({200, 10, 200});
    }

    engine::GameObject* Make(const std::string& key, const engine::Vec3& at) {
        return engine::Assets::Of(world).Instantiate(key, at, engine::Identity());
    }
    // Long enough for a server block's probe to go.
    void Settle() { world.Run(3.5, 0.05); }

    engine::World world;
};

// The heights and offsets in the cases sit close to the limits. A foundation centred at 10.5 has
// its top at 11, so a box at 11.02 is 0.02 above it and passes, while one at 11.2 is 0.2 above and
// fails. The foundation reaches 1.5 from its centre, so a box at x = 1.3 has only 0.2 left before
// the edge and its corners hang over.
struct PreviewCase {
    std::string name;
    bool server = false;
    std::vector<std::pair<std::string, engine::Vec3>> around;  // placed first
    std::string preview;
    engine::Vec3 at;
    bool canPlace;
};

// Foundations' tops are at y = 1 (they stand on the ground); walls and stairs start at their
// bottom, the rest at their centre.
const std::vector<PreviewCase> kCases = {
    {.name = "WallTouchingStairsStaysGreen",
     .around = {{"Block_Stairs", {0, 1.5f, 0}}},
     .preview = "Preview_Wall",
     .at = {0, 0.2f, 0},
     .canPlace = true},
    {.name = "CeilingTouchingStairsTurnsRed",
     .around = {{"Block_Stairs", {0, 1.5f, 0}}},
     .preview = "Preview_Ceiling",
     .at = {0, 2, 0},
     .canPlace = false},
    {.name = "FoundationTouchingStairsTurnsRed",
     .around = {{"Block_Stairs", {0, 1.5f, 0}}},
     .preview = "Preview_Foundation",
     .at = {0, 0.3f, 0},
     .canPlace = false},
    {.name = "FoundationOnTheGroundIsGreen",
     .preview = "Preview_Foundation",
     .at = {0, 0.3f, 0},
     .canPlace = true},
    {.name = "FoundationInTheAirIsRedOnAPhone",
     .preview = "Preview_Foundation",
     .at = {0, 5, 0},
     .canPlace = false},
    {.name = "FoundationBlueprintInTheAirPassesOnTheServer",
     .server = true,
     .preview = "Blueprint_Foundation",
     .at = {0, 5, 0},
     .canPlace = true},
    {.name = "FoundationBlueprintOnAFoundationFails",
     .server = true,
     .around = {{"Block_Foundation", {0, 0.5f, 0}}},
     .preview = "Blueprint_Foundation",
     .at = {0, 0.6f, 0},
     .canPlace = false},
    {.name = "BoxWithAllCornersOnABlockIsGreen",
     .around = {{"Block_Foundation", {0, 10.5f, 0}}},
     .preview = "Preview_WoodenBox",
     .at = {0, 11.02f, 0},
     .canPlace = true},
    {.name = "BoxWithACornerOffTheBlockIsRed",
     .around = {{"Block_Foundation", {0, 10.5f, 0}}},
     .preview = "Preview_WoodenBox",
     .at = {1.3f, 11.02f, 0},
     .canPlace = false},
    {.name = "BoxTooHighAboveTheBlockIsRed",
     .around = {{"Block_Foundation", {0, 10.5f, 0}}},
     .preview = "Preview_WoodenBox",
     .at = {0, 11.2f, 0},
     .canPlace = false},
    {.name = "BoxJustAboveTheGroundIsGreen",
     .preview = "Preview_WoodenBox",
     .at = {0, 0.05f, 0},
     .canPlace = true},
    {.name = "FurnaceOnTheGroundIsRed",
     .preview = "Preview_Furnace",
     .at = {0, 0.05f, 0},
     .canPlace = false},
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

// Binds the parameter type for TEST_P. Its cases run under the suite name Previews/PreviewTest, so
// the plain TESTs named PreviewTest can use another fixture class.
class PreviewTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewTest, ContactsDecideAndPaintThePreview) {
    const PreviewCase& c = GetParam();
    PreviewWorld world(c.server, c.server ? ComponentSet::Server : ComponentSet::Client);
    for (const auto& [key, at] : c.around) ASSERT_TRUE(world.Make(key, at)) << key;
    // The surroundings settle first, so that their probes are gone before the preview makes its
    // first contacts.
    world.Settle();
    engine::GameObject* object = world.Make(c.preview, c.at);
    ASSERT_TRUE(object);
    auto* preview = object->GetComponent<BuildingBlock>();
    ASSERT_TRUE(preview);
    world.Settle();
    // Asks for a fresh verdict from the current contacts, since the flag may still hold an earlier
    // one, as the door test below shows.
    preview->CheckCanPlace();
    EXPECT_EQ(preview->canPlace, c.canPlace);
    // Only a phone's preview is checked for its colour; a server case ends with the verdict.
    if (c.server) return;
    const engine::Material& look = c.canPlace ? preview->_greenMaterial : preview->_redMaterial;
    // Without this, a preview with no renderers would pass the loop below without comparing
    // anything.
    ASSERT_FALSE(preview->_meshRenderers.empty());
    for (const auto& renderer : preview->_meshRenderers)
        EXPECT_EQ(renderer->material.color, look.color);
}

// The case name becomes the test's name, so it must be unique and hold only characters GoogleTest
// accepts there, which rules out spaces.
INSTANTIATE_TEST_SUITE_P(Previews, PreviewTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// When the wall goes, the door's contact list empties but canPlace stays false until CheckCanPlace
// runs again. Code that reads the flag after a contact ends must ask anew, or it gets the old
// verdict.
TEST(PreviewTest, ADoorLeavingAnOverlapKeepsItsLastColour) {
    PreviewWorld world(false, ComponentSet::Client);
    engine::GameObject* wall = world.Make("Block_Wall", {0, 1.5f, 0});
    world.Settle();
    engine::GameObject* object = world.Make("Preview_WoodenDoor", {0, 0.1f, 0});
    auto* door = object->GetComponent<BuildingBlock>();
    world.Settle();
    EXPECT_FALSE(door->canPlace);
    // The wall leaves the physics world during the Settle that follows, which is when the door
    // loses its contact.
    world.world.Destroy(wall);
    world.Settle();
    EXPECT_TRUE(door->detectedColliders.empty());
    EXPECT_FALSE(door->canPlace);
    door->CheckCanPlace();
    EXPECT_TRUE(door->canPlace);
}

// What the phone sends is the preview's object name: its table entry's name.
TEST(PreviewTest, EveryPreviewIsNamedAfterItsTableEntry) {
    PreviewWorld world(false, ComponentSet::Client);
    for (const std::string name :
         {"Foundation", "TriangleFoundation", "Wall", "Wall_half", "DoorFrame", "Ceiling",
          "TriangleCeiling", "Stairs", "WoodenBox", "Cabinet", "SleepingBag", "WoodenLadder"}) {
        // Placed high up at y = 50, away from the ground, as only the name and the component
        // matter here. "Preview_Wall_half" must give an object named "Wall_half", without the
        // prefix.
        engine::GameObject* preview = world.Make("Preview_" + name, {0, 50, 0});
        ASSERT_TRUE(preview) << name;
        EXPECT_EQ(preview->Name(), name);
        EXPECT_TRUE(preview->GetComponent<BuildingBlock>()) << name;
    }
}

}  // namespace
}  // namespace game::test
