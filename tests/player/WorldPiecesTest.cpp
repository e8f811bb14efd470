// The small components of authored world objects and the developer pieces, each on a world of
// its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/player/AnimalAI.hpp"
#include "game/player/CameraMover.hpp"
#include "game/player/ClimbingTriggerScript.hpp"
#include "game/player/DetectWBLevel.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/RespawnScript.hpp"
#include "game/player/SootingControllerForDev.hpp"
#include "game/player/WaterFloat.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/terrain/MapTileIndex.hpp"
#include "game/world/tiles/MapTileObject.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Step length for all tests here; sixty steps make one second, and the loops that count frames
// rely on that.
constexpr double kFrame = 1.0 / 60;

// GoogleTest builds a new fixture for each test, so each test starts with an empty world and
// objects made under the same name in two tests never meet.
class WorldPieces : public ::testing::Test {
protected:
    engine::World world{engine::World::Role::Client, {.name = "client", .logEcho = false}};

    void Run(double seconds) { world.Run(seconds, kFrame); }
    // The owner's own character: on the layer that ray casts skip, with a collider.
    GameObject& OwnCharacter() {
        GameObject& body = world.CreateObject("Character");
        // The layer is what sets this body apart in the workbench test: the stranger there carries
        // the same collider and CraftManager but keeps its default layer, and its level must not
        // change.
        body.SetLayer(engine::Layers::IgnoreRaycast);
        body.AddComponent<engine::CapsuleCollider>();
        return body;
    }
};

TEST_F(WorldPieces, WaterFloatLiftsWhatSinksBelowTheWaterLine) {
    // Below the line (10) the object is raised to 15.5; above it (16) or exactly on it, the height
    // stays as it was, so the component lifts but does not pull down.
    struct Case {
        float height, expected;
    } const cases[] = {{10, 15.5f}, {16, 16}, {15.5f, 15.5f}};
    for (const Case& c : cases) {
        GameObject& floating = world.CreateObject("Float");
        floating.GetTransform().SetPosition({3, c.height, 4});
        floating.AddComponent<WaterFloat>();
        world.Step(kFrame);
        // The comparison is exact on all three axes: x and z must come through the lift untouched,
        // and a single step has to finish it.
        EXPECT_EQ(floating.GetTransform().Position(), Vec3(3, c.expected, 4)) << c.height;
    }
}

TEST_F(WorldPieces, ACameraFlightLoopsOverItsWaypoints) {
    std::vector<engine::Ref<GameObject>> points;
    for (const Vec3& at : {Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10)}) {
        GameObject& point = world.CreateObject("Waypoint");
        point.GetTransform().SetPosition(at);
        points.emplace_back(&point);
    }
    auto& mover = world.CreateObject("Camera").AddComponent<CameraMover>();
    mover.SetWaypoints(points);
    // Seeded with the starting index, so the loop below records changes only.
    std::vector<std::size_t> visited{mover.currentWaypointIndex};
    // 5 units per second: each leg of 10 takes 2 s, the way back to the start about 2.8 s.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world.Step(kFrame);
        if (mover.currentWaypointIndex != visited.back())
            visited.push_back(mover.currentWaypointIndex);
    }
    // The index changes at about 2, 4, 6, 8.8 and 10.8 s. The next change would come at about 12.8
    // s, after the 12 s loop has ended, which is why the list stops at the second 2.
    EXPECT_EQ(visited, (std::vector<std::size_t>{0, 1, 2, 0, 1, 2}));
}

TEST_F(WorldPieces, LeavingALadderZoneKeepsTheClimbOfAnotherLadder) {
    GameObject& body = OwnCharacter();
    auto& character = body.AddComponent<MobileCharacterController>();
    auto& collider = *body.GetComponent<engine::CapsuleCollider>();
    auto& first = world.CreateObject("LadderA").AddComponent<ClimbingTriggerScript>();
    auto& second = world.CreateObject("LadderB").AddComponent<ClimbingTriggerScript>();
    // The zones overlap: the body enters the second before it leaves the first. By then the climb
    // belongs to the second ladder, so the exit from the first must not clear it; only the exit
    // from the ladder that is the current target ends the climb.
    first.OnTriggerEnter(collider);
    second.OnTriggerEnter(collider);
    first.OnTriggerExit(collider);
    EXPECT_TRUE(character.isClimbing());
    EXPECT_EQ(character.targetLadderTransform.Get(), &second.GetGameObject());
    second.OnTriggerExit(collider);
    EXPECT_FALSE(character.isClimbing());
    EXPECT_EQ(character.targetLadderTransform.Get(), nullptr);
}

TEST_F(WorldPieces, AWorkbenchZoneSetsTheCraftingLevelWhileTheOwnCharacterIsIn) {
    GameObject& body = OwnCharacter();
    auto& crafting = body.AddComponent<CraftManager>();
    GameObject& stranger = world.CreateObject("Other");  // another player's copy
    stranger.AddComponent<engine::CapsuleCollider>();
    stranger.AddComponent<CraftManager>();
    // Each level gets a zone of its own. The first zone is left before the second is made, so both
    // passes start from level 0.
    for (int level : {1, 2}) {
        auto& zone = world.CreateObject("Workbench").AddComponent<DetectWBLevel>();
        zone.WorkBenchLevel = level;
        // The stranger enters first and must have no effect; the own character then goes through
        // the same zone, which shows that the zone itself works.
        zone.OnTriggerEnter(*stranger.GetComponent<engine::CapsuleCollider>());
        EXPECT_EQ(stranger.GetComponent<CraftManager>()->currentWBlevel, 0);
        zone.OnTriggerEnter(*body.GetComponent<engine::CapsuleCollider>());
        EXPECT_EQ(crafting.currentWBlevel, level);
        zone.OnTriggerExit(*body.GetComponent<engine::CapsuleCollider>());
        EXPECT_EQ(crafting.currentWBlevel, 0);
    }
}

// An animal on the shipped ground around the first spawn point walks to walkable points within
// its reach, at half its speed, and its animator's "Speed" follows.
TEST_F(WorldPieces, AnAnimalWandersOverWalkableGroundAndDrivesItsSpeed) {
    const std::filesystem::path data = std::filesystem::path(FH_SOURCE_DIR) / "data";
    ASSERT_TRUE(engine::Presentation::Of(world).Start({.headless = true, .dataFolder = data}));
    // Nine tiles, three by three, are built before the animal is created, so it has ground around
    // it from its first step.
    for (int iz = 0; iz <= 2; ++iz)
        for (int ix = 1; ix <= 3; ++ix) {
            const MapTileIndex::Entry entry = MapTileIndex::ForGrid(ix, iz);
            GameObject& anchor = world.CreateObject(entry.key);
            MapTileObject::Build(MapTile::Load(data / "map" / entry.file), anchor);
        }
    GameObject& animal = world.CreateObject("Deer");
    animal.GetTransform().SetPosition({1312, 36.28f, 610});
    auto& agent = animal.AddComponent<engine::NavMeshAgent>();
    auto& animator = animal.AddComponent<engine::Animator>();
    animator.controllerName = "Animal";
    auto& ai = animal.AddComponent<AnimalAI>();
    ai.movementSpeed = 4;
    world.Step(kFrame);
    // After one step the agent moves at half of movementSpeed: 4 / 2 = 2.
    EXPECT_FLOAT_EQ(agent.speed, 2);
    const engine::NavGrid& grid = engine::NavSurface::Of(world).Grid(world);
    for (int i = 0; i < 20; ++i) {
        // The world is not stepped in this loop, so all twenty points are drawn from the same
        // position.
        const Vec3 here = animal.GetTransform().Position();
        const Vec3 point = ai.RandomNavSphere(ai.moveDistance);
        EXPECT_TRUE(grid.Walkable(point));
        // The limit is twice moveDistance, so a point may lie somewhat beyond moveDistance itself.
        EXPECT_LE(glm::length(point - here), 2 * ai.moveDistance);
    }
    EXPECT_EQ(animator.GetFloat("Speed"), 0);  // standing until the first move
    // The peak is kept rather than the last value, because the animal may be standing when the
    // loop ends.
    float fastest = 0;
    for (int frame = 0; frame < 60 * 45; ++frame) {
        world.Step(kFrame);
        fastest = std::max(fastest, animator.GetFloat("Speed"));
        // The animal has no path while it stands, so the end of the path is checked only in frames
        // that have one.
        if (agent.HasPath()) {
            EXPECT_TRUE(grid.Walkable(agent.Path().back()));
        }
    }
    // Half its speed: "Speed" = (2 / 4) * 0.5.
    EXPECT_NEAR(fastest, 0.25f, 1e-3f);
}

TEST_F(WorldPieces, TheDeveloperFireButtonRunsOneRoutineWhileHeld) {
    auto& gun = world.CreateObject("DevFire").AddComponent<SootingControllerForDev>();
    // Counted after the component exists and before the first press, so the difference is what
    // pressing adds.
    const std::size_t before = world.Routines().Count();
    gun.Press();
    // A second press while the routine runs must not start another; the count below stays at one
    // more than before.
    gun.Press();
    Run(0.5);
    EXPECT_TRUE(gun.Firing());
    EXPECT_EQ(world.Routines().Count(), before + 1);
    gun.StopShooting();
    // Firing ends with the call itself; no step is needed in between.
    EXPECT_FALSE(gun.Firing());
}

TEST_F(WorldPieces, TheDeveloperRespawnMovesOnlyWithItsToggleOn) {
    GameObject& body = world.CreateObject("Character");
    body.GetTransform().SetPosition({1, 2, 3});
    auto& respawn = world.CreateObject("DevRespawn").AddComponent<RespawnScript>();
    auto& toggle = world.CreateObject("Toggle").AddComponent<engine::Toggle>();
    respawn.toggleOnRandomPoint = &toggle;
    respawn.player = &body;
    // The toggle has not been touched yet, and in its initial state the call leaves the body where
    // it is.
    respawn.RespawnPlayer();
    EXPECT_EQ(body.GetTransform().Position(), Vec3(1, 2, 3));
    toggle.SetIsOn(true);
    respawn.RespawnPlayer();
    // Which point is chosen is left open; the body only has to stand exactly on one of the listed
    // points.
    EXPECT_NE(
        std::find(respawn.points.begin(), respawn.points.end(), body.GetTransform().Position()),
        respawn.points.end());
}

}  // namespace
}  // namespace game
