// Block placement through the phone's own pieces: the preview follows the camera's aim and snaps
// to the connection point it hits, and the block the server places from that request stands
// where the preview showed it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/building/BuildPanelScript.hpp"
#include "game/building/BuildingBlock.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/PlacementController.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {
namespace {

// A camera at `eye` looking at `target`; the preview asks the main camera for its aim.
void Look(engine::World& phone, const engine::Vec3& eye, const engine::Vec3& target) {
    engine::Camera* camera = engine::Camera::Main(phone);
    if (!camera) {
        engine::GameObject& object = phone.CreateObject("Eye");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<engine::Camera>();
    }
    const engine::Vec3 d = glm::normalize(target - eye);
    camera->GetTransform().SetPosition(eye);
    camera->GetTransform().SetRotation(
        engine::EulerDegrees(glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0));
}

struct SnapCase {
    std::string what;
    std::string preview;
    engine::Vec3 aim;       // a point on the foundation at (3, 0.5, 0)
    engine::Vec3 snapped;   // the preview's pose
    std::string placedTag;  // the block the server then places
    engine::Vec3 centre;    // and its centre
};

const std::vector<SnapCase> kSnaps = {
    {"a wall on the north edge",
     "Preview_Wall",
     {3, 1, 1.4f},
     {3, 1, 1.5f},
     "Wall",
     {3, 2.5f, 1.5f}},
    {"a wall on the east edge",
     "Preview_Wall",
     {4.4f, 1, 0},
     {4.5f, 1, 0},
     "Wall",
     {4.5f, 2.5f, 0}},
    {"stairs in the middle", "Preview_Stairs", {3, 1, -0.5f}, {3, 1, 0}, "Stairs", {3, 2.5f, 0}},
};

TEST(PhoneBuildTest, APreviewSnapsToTheAimedPointAndTheBlockStandsThere) {
    for (const SnapCase& c : kSnaps) {
        SCOPED_TRACE(c.what);
        PlaceCluster cluster;
        cluster.SpawnBlock("Block_Foundation", {3, 0.5f, 0});
        cluster.SetSlots({{"Wood", 100}});
        Look(cluster.Phone(0), {3, 6, -4}, c.aim);
        auto* system = cluster.Nodes().Body(0)->GetComponent<BuildingSystem>();
        system->currentBuildingBlock = c.preview;
        system->SetEnabled(true);
        cluster.Run(0.3);
        const engine::GameObject* preview = system->_buildingBlockOnScene.Get();
        ASSERT_TRUE(preview);
        EXPECT_LT(glm::distance(preview->GetTransform().Position(), c.snapped), 1e-3f);
        ASSERT_TRUE(system->CanPlace());
        engine::NullAudio& audio =
            *engine::Presentation::Of(cluster.Phone(0)).GetAudio().Recorder();
        const std::size_t sounds = audio.CountPlayed("HitWood");
        system->PlaceBlock();
        // The place effect and sound, where the preview stood.
        EXPECT_EQ(audio.CountPlayed("HitWood"), sounds + 1);
        EXPECT_TRUE(cluster.Phone(0).FindObject("FX_Place"));
        cluster.Run(0.5);
        bool placed = false;
        for (const BlockInfo* block : cluster.Blocks())
            if (block->GetGameObject().CompareTag(c.placedTag))
                placed = glm::distance(block->GetTransform().Position(), c.centre) < 1e-3f;
        EXPECT_TRUE(placed);
        EXPECT_EQ(cluster.Held("Wood"), 0);
    }
}

struct DeployCase {
    std::string what;
    std::vector<std::pair<std::string, engine::Vec3>> blocks;
    std::string item;
    std::string preview;
    engine::Vec3 aim;
    engine::Vec3 pose;  // where the preview stands
};

// A foundation at (3, 0.5, 0), a door frame on its north edge (its door point at its bottom).
const std::vector<DeployCase> kDeploys = {
    {"a box on a foundation",
     {{"Block_Foundation", {3, 0.5f, 0}}},
     "Wooden Box",
     "Preview_WoodenBox",
     {3, 1, -0.5f},
     {3, 1, -0.5f}},
    {"a door in a frame",
     {{"Block_Foundation", {3, 0.5f, 0}}, {"Block_DoorFrame", {3, 2.5f, 1.5f}}},
     "Wooden Door",
     "Preview_WoodenDoor",
     {2.2f, 2.5f, 1.4f},
     {3, 1, 1.5f}},
};

// The hot bar's placeable switches the preview on; it follows the aim, and its place button asks
// for the deployable, which the server makes from the hot-bar item.
TEST(PhoneBuildTest, ADeployablePreviewFollowsTheAimAndItsButtonPlacesIt) {
    for (const DeployCase& c : kDeploys) {
        SCOPED_TRACE(c.what);
        PlaceCluster cluster;
        for (const auto& [key, at] : c.blocks) cluster.SpawnBlock(key, at);
        cluster.SetSlots({{c.item, 1}});
        Look(cluster.Phone(0), {3, 4, -4}, c.aim);
        engine::GameObject& body = *cluster.Nodes().Body(0);
        body.GetComponent<QuickslotInventory>()->objectToPlaceTemplate = c.preview;
        cluster.Run(0.3);
        auto* placement = body.GetComponent<PlacementController>();
        ASSERT_TRUE(placement->Enabled());
        const engine::GameObject* preview = placement->objectToPlace.Get();
        ASSERT_TRUE(preview);
        EXPECT_LT(glm::distance(preview->GetTransform().Position(), c.pose), 1e-3f);
        EXPECT_TRUE(preview->GetComponent<BuildingBlock>()->canPlace);
        const std::size_t before = cluster.Objects().size();
        placement->CheckInstallabilityObject();
        cluster.Run(0.3);
        EXPECT_EQ(cluster.Objects().size(), before + 1);
        EXPECT_EQ(cluster.Held(c.item), 0);
        EXPECT_FALSE(placement->Enabled());
    }
}

// The hammer in hand (the hot bar sets "BHamInHand"): the tools panel shows for an aimed block
// and hides for nothing aimed; a stairs preview shows it with the rotate button instead.
TEST(PhoneBuildTest, TheToolsPanelFollowsTheHammersAimAndTheStairsPreview) {
    PlaceCluster cluster(1, true);
    cluster.SpawnBlock("Block_Foundation", {3, 0.5f, 0});
    cluster.SetSlots({{"Hammer", 1}, {"Wood", 100}});
    engine::GameObject& body = *cluster.Nodes().Body(0);
    body.GetComponent<QuickslotInventory>()->ClickAndSelectSlot(0);
    auto* tools = body.GetComponent<BuildingToolsScript>();
    tools->SetEnabled(true);
    const auto shown = [&](const char* path) { return body.FindChild(path)->ActiveSelf(); };
    Look(cluster.Phone(0), {3, 4, -4}, {3, 1, -0.5f});
    cluster.Run(0.2);
    EXPECT_TRUE(shown("PlayerCanvas/BuildingToolsPanel"));
    EXPECT_TRUE(tools->upgradeBtn->interactable);
    EXPECT_FALSE(shown("PlayerCanvas/BuildingToolsPanel/Rotate"));
    Look(cluster.Phone(0), {3, 4, -4}, {3, 8, 20});
    cluster.Run(0.2);
    EXPECT_FALSE(shown("PlayerCanvas/BuildingToolsPanel"));

    auto* system = body.GetComponent<BuildingSystem>();
    system->currentBuildingBlock = "Preview_Stairs";
    system->SetEnabled(true);
    cluster.Run(0.2);
    EXPECT_TRUE(shown("PlayerCanvas/BuildingToolsPanel"));
    EXPECT_TRUE(shown("PlayerCanvas/BuildingToolsPanel/Rotate"));
    EXPECT_FALSE(shown("PlayerCanvas/BuildingToolsPanel/Upgrade"));
    EXPECT_FALSE(tools->demolishBtn->interactable);
}

// The build panel's cells hold the block items; a touch on one shows its preview.
TEST(PhoneBuildTest, TheBuildPanelsCellsChooseTheirBlocks) {
    PlaceCluster cluster(1, true);
    engine::GameObject& body = *cluster.Nodes().Body(0);
    auto* panel = body.GetComponent<BuildPanelScript>();
    engine::GameObject* cells = body.FindChild("PlayerCanvas/BuildPanel");
    ASSERT_TRUE(panel && cells);
    ASSERT_EQ(cells->ChildCount(), 8u);
    panel->currentSlot = cells->Child(2)->GetComponent<InventorySlot>();
    panel->ShowBuildingBlock();
    auto* system = body.GetComponent<BuildingSystem>();
    EXPECT_EQ(system->currentBuildingBlock, "Preview_Wall");
    ASSERT_TRUE(system->_buildingBlockOnScene.Get());
    EXPECT_EQ(system->_buildingBlockOnScene->Name(), "Wall");
}

// Aimed beside every point, the preview floats red and the place request is never sent.
TEST(PhoneBuildTest, AWallAimedAtOpenGroundIsNeverSent) {
    PlaceCluster cluster;
    cluster.SpawnBlock("Block_Foundation", {3, 0.5f, 0});
    cluster.SetSlots({{"Wood", 100}});
    Look(cluster.Phone(0), {3, 6, -4}, {3, 0, 20});
    auto* system = cluster.Nodes().Body(0)->GetComponent<BuildingSystem>();
    system->currentBuildingBlock = "Preview_Wall";
    system->SetEnabled(true);
    cluster.Run(0.3);
    EXPECT_FALSE(system->CanPlace());
    EXPECT_EQ(cluster.Blocks().size(), 1u);
}

}  // namespace
}  // namespace game::test
