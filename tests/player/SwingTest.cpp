// The hit button held with a hatchet, end to end on the shipped character, animator and node
// templates with real physics: each swing's impact frame casts the ray, wears the tool by one
// and gathers the server's own yield, until the tree falls on every client.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/HitMaker.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/nodes/NodeCluster.hpp"
#include "tests/player/HeldItemViews.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;

// A tree two units ahead of client 0's character, whose camera looks at its trunk; a hatchet in
// hot-bar slot 0.
struct SwingTest : ::testing::Test {
    NodeCluster nodes{2, {Node(0, 0, 2, "Node_Tree_Pine")}};
    HitMaker* button = nullptr;

    void SetUp() override {
        nodes.Client(0).CreateObject("HUDMessage").AddComponent<HUDMessage>();
        nodes.MoveBody(0, engine::Vec3(0));
        nodes.MoveBody(1, engine::Vec3(0, 0, -3));
        nodes.StartPasses(0);
        nodes.StartPasses(1);
        InventoryManager& inventory = Inventory();
        inventory.SlotAt(0)->Fill(FindItemDefinition(nodes.Server(), "Stone Hatchet"), 1, 150, "",
                                  -1);
        inventory.InventoryOneUpdate();
        nodes.Cluster().Advance(0.2);

        engine::GameObject& body = *nodes.Body(0);
        MCC& character = *body.GetComponent<MCC>();
        character.ResolveReferences();  // as the owner's controls do
        engine::GameObject& camera = nodes.Client(0).CreateObject("SwingCamera");
        camera.GetTransform().SetPosition({0, 1.5f, 0});
        camera.AddComponent<engine::Camera>();
        character.mainCamera = &camera;
        button = &nodes.Client(0).CreateObject("Hit").AddComponent<HitMaker>();
        button->anim = character.anim;
        button->inventoryManager = character.inventoryManager;
        button->quickslotInventory = character.quickslotInventory;
        button->mobileCharacterController = &character;
        character.quickslotInventory->ClickAndSelectSlot(0);
        nodes.Cluster().Advance(0.3);
    }
    InventoryManager& Inventory() { return *nodes.ServerBody(0)->GetComponent<InventoryManager>(); }
    int Amount(const char* item) { return AmountIn(Inventory(), item); }
    std::string LastNotice() { return LastNoticeOn(nodes.Client(0)); }
};

}  // namespace

TEST_F(SwingTest, HoldingTheButtonWithAHatchetFellsTheTree) {
    const QuickslotInventory& serverHotBar =
        *nodes.ServerBody(0)->GetComponent<QuickslotInventory>();
    ASSERT_EQ(serverHotBar.HandModel(serverHotBar.ActiveModelIndex())->Name(), "StoneHatchet");
    const GatherResources& hatchet =
        *serverHotBar.HandModel(serverHotBar.ActiveModelIndex())->GetComponent<GatherResources>();
    const int swings = static_cast<int>(ResourceHealthManager::ReturnHealth) / hatchet.toolDamage;
    const int gained = hatchet._wood.resourceAmount * (swings - 1) +
                       hatchet._wood.resourceAmount * hatchet._wood.lastHitCoef;

    button->PressHitButton();
    int seen = 0, wood = 0;
    // Each swing gains once and wears the hatchet once, whatever the frame timing.
    ASSERT_TRUE(nodes.Cluster().AdvanceUntil(
        [&] {
            const int now = Amount("Wood");
            if (now != wood) {
                ++seen;
                EXPECT_EQ(LastNotice(), "+Wood(" + std::to_string(now - wood) + ")");
                EXPECT_EQ(Inventory().SlotAt(0)->durability, 150 - seen);
                wood = now;
            }
            return nodes.ServerNodes().Row(0)->inCoolDown;
        },
        60));
    nodes.Cluster().Advance(0.5);
    EXPECT_EQ(seen, swings);
    EXPECT_EQ(Amount("Wood"), gained);
    // The owner's copy holds the pushed stack; the felled tree is hidden on both phones.
    const InventorySlot* phoneWood = nodes.Body(0)->GetComponent<InventoryManager>()->SlotAt(1);
    ASSERT_TRUE(phoneWood->Item());
    EXPECT_EQ(phoneWood->amount, gained);
    nodes.Cluster().Advance(1.5);
    for (std::size_t client : {0u, 1u}) {
        EXPECT_TRUE(nodes.ClientNodes(client).Row(0)->inCoolDown) << client;
        const engine::GameObject* tree = nodes.ClientNodes(client).Row(0)->object.Get();
        EXPECT_TRUE(tree && !tree->ActiveSelf()) << client;
    }
    // Let go: the swings stop, and a swing at nothing wears nothing.
    button->ReleaseHitButton();
    const int durability = Inventory().SlotAt(0)->durability;
    nodes.Cluster().Advance(3);
    EXPECT_EQ(Inventory().SlotAt(0)->durability, durability);
}

TEST_F(SwingTest, APunchAtAnotherPlayerMeetsItsHitBoxNotItsCapsule) {
    // The other character stands between the camera and the tree, its body box at eye level.
    nodes.MoveBody(1, engine::Vec3(0, 0, 1));
    for (engine::NetworkIdentity* identity :
         nodes.Client(0).FindObjectsOfType<engine::NetworkIdentity>(true))
        if (identity->NetId() == nodes.BodyId(1))
            identity->GetGameObject().GetTransform().SetPosition({0, 0, 1});
    nodes.Cluster().Advance(0.5);
    MCC& character = *nodes.Body(0)->GetComponent<MCC>();
    character.quickslotInventory->ClickAndSelectSlot(0);  // the hatchet put away
    nodes.Cluster().Advance(0.3);
    character.mainCamera->GetTransform().SetPosition({0, 1.2f, 0});
    character.HitGather();
    nodes.Cluster().Advance(0.2);
    engine::Log& log = nodes.Client(0).GetLog();
    EXPECT_TRUE(log.Contains("First damage: " + std::to_string(float(character.dmgByPunch))));
    EXPECT_TRUE(log.Contains("After ArmorCoefficient damage: "));
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->currentHealth, 500);
}

}  // namespace game::test
