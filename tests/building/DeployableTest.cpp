#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/building/DoorInfo.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

engine::Vec3 OnTop(const GridSlot& foundation) {
    return foundation.position + engine::Vec3{0, 0.5f, 0};
}

struct ObjectDamageCase {
    std::string name;
    std::vector<float> hits;
    std::int32_t healthAfter;
    float carried;
    bool removed;
};

TEST(ObjectDamageTest, TheBlockRuleOnTheObjectsHealth) {
    const ObjectDamageCase cases[] = {
        {"TwoAndAHalfTwiceRemovesFive", {2.5f, 2.5f}, 0, 0, true},
        {"TwoPointFourTwiceLeavesOne", {2.4f, 2.4f}, 1, 0.8f, false},
        {"NegativeRefused", {-3}, 5, 0, false},
    };
    for (const ObjectDamageCase& c : cases) {
        BuildingWorld world;
        engine::Ref<ObjectInfo> box =
            world.PlaceObject("Deploy_WoodenBox", {0, 0, 0}, &world.Ground());
        ASSERT_TRUE(box) << c.name;
        box->objectHealth = 5;
        ObjectInfo* record = box.Get();
        for (float hit : c.hits) record->TakeDamage(hit);
        EXPECT_EQ(record->objectHealth, c.healthAfter) << c.name;
        EXPECT_NEAR(record->accumulatedDamage, c.carried, 1e-5) << c.name;
        world.Run(0.05);
        EXPECT_EQ(!box, c.removed) << c.name;
    }
}

TEST(ObjectSupportTest, ObjectsNotAllowedOnTheGroundAreRefusedThere) {
    struct Case {
        std::string key;
        bool stands;
    };
    const Case cases[] = {{"Deploy_Furnace", false},    {"Deploy_WoodenLadder", false},
                          {"Deploy_WoodenDoor", false}, {"Deploy_WoodenBox", true},
                          {"Deploy_SleepingBag", true}, {"Deploy_Cabinet", true}};
    for (const Case& c : cases) {
        BuildingWorld world;
        engine::Ref<ObjectInfo> object = world.PlaceObject(c.key, {0, 0, 0}, &world.Ground());
        EXPECT_EQ(static_cast<bool>(object), c.stands) << c.key;
        EXPECT_EQ(world.Server().GetLog().Count("No support for:"), c.stands ? 0u : 1u) << c.key;
    }
    BuildingWorld world;
    EXPECT_FALSE(world.PlaceObject("Deploy_WoodenBox", {0, 0, 0}, nullptr));
    EXPECT_EQ(world.Server().GetLog().Count("No support for:"), 1u);
}

TEST(ObjectSupportTest, ShippedDeployableValues) {
    struct Case {
        std::string key;
        std::string objectName;
        MaterialType material = MaterialType::None;
    };
    const Case cases[] = {{"Deploy_SleepingBag", "Sleeping Bag"},
                          {"Deploy_WoodenDoor", "Wooden Door", MaterialType::Wood},
                          {"Deploy_MetalDoor", "Metal Door", MaterialType::Metal}};
    BuildingWorld world;
    engine::Ref<BlockInfo> floor = world.Place(Foundation(0, 0));
    for (const Case& c : cases) {
        engine::Ref<ObjectInfo> object =
            world.PlaceObject(c.key, OnTop(Foundation(0, 0)), &floor->GetGameObject());
        ASSERT_TRUE(object) << c.key;
        EXPECT_EQ(object->objectName, c.objectName);
        EXPECT_GT(object->objectHealth, 0) << c.key;
        EXPECT_EQ(object->objectHealth, object->startObjectHealth) << c.key;
        if (auto* door = object->GetGameObject().GetComponent<DoorInfo>()) {
            EXPECT_EQ(door->currentMaterial, c.material) << c.key;
        }
    }
}

// What rests on a foundation goes with it; its neighbours stay.
TEST(ObjectSupportTest, AFoundationTakesItsWallsStairsBoxAndDoor) {
    BuildingWorld world;
    engine::Ref<BlockInfo> foundation = world.Place(Foundation(0, 0));
    engine::Ref<BlockInfo> neighbour = world.Place(Foundation(1, 0));
    engine::Ref<BlockInfo> wall = world.Place(NorthWall(0, 0));
    engine::Ref<BlockInfo> sharedWall = world.Place(EastWall(0, 0));
    engine::Ref<BlockInfo> stairs = world.Place(Stairs(0, 0));
    GridSlot frameSlot = NorthWall(0, -1);
    frameSlot.key = "Block_DoorFrame";
    engine::Ref<BlockInfo> frame = world.Place(frameSlot);
    engine::Ref<ObjectInfo> box = world.PlaceObject("Deploy_WoodenBox", OnTop(Foundation(0, 0)),
                                                    &foundation->GetGameObject());
    engine::Ref<ObjectInfo> door =
        world.PlaceObject("Deploy_WoodenDoor", frameSlot.position, &frame->GetGameObject());
    frame->activeDoor = &door->GetGameObject();
    ASSERT_TRUE(wall && sharedWall && stairs && frame && box && door);

    foundation->DestroyBlock();
    world.Run(0.1);
    EXPECT_FALSE(foundation);
    EXPECT_FALSE(wall);
    EXPECT_FALSE(stairs);
    EXPECT_FALSE(frame);
    EXPECT_FALSE(box);
    EXPECT_FALSE(door);
    ASSERT_TRUE(neighbour);
    ASSERT_TRUE(sharedWall);
    EXPECT_FLOAT_EQ(sharedWall->stability, 70);
}

TEST(ObjectSupportTest, ASleepingBagGoneWithItsBlockLeavesTheRevivalList) {
    BuildingWorld world;
    auto record = std::make_shared<PlayerInfo>();
    world.Hub().playersInfoList.push_back(record);
    engine::Ref<BlockInfo> floor = world.Place(Foundation(0, 0));
    engine::Ref<ObjectInfo> bag =
        world.PlaceObject("Deploy_SleepingBag", OnTop(Foundation(0, 0)), &floor->GetGameObject());
    bag->GetGameObject().GetComponent<SleepingBagInfo>()->targetPlayerOwnerInfoId = 0;
    record->sleepingBagsHashList.emplace_back(bag->GetGameObject());

    floor->TakeDamage(9999);
    EXPECT_EQ(record->sleepingBagsHashList.size(), 1u);  // the removal takes effect at the end
    world.Run(0.1);
    EXPECT_FALSE(bag);
    EXPECT_TRUE(record->sleepingBagsHashList.empty());
}

std::map<int, int> Totals(const std::vector<SlotData>& slots) {
    std::map<int, int> totals;
    for (const SlotData& slot : slots)
        if (slot.itemId != -1) totals[slot.itemId] += slot.amount;
    return totals;
}

TEST(CabinetSpillTest, TheContentsGoIntoOneBagAndNothingIsLost) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        BuildingWorld world;
        engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet({0, 0, 0});
        auto& slots = cabinet->GetGameObject().GetComponent<InCabinetScript>()->cabinetStorageList;
        for (SlotData& slot : slots)
            if (random() % 2) {
                slot.itemId = static_cast<int>(random() % 30);
                slot.amount = 1 + static_cast<int>(random() % 1000);
                slot.itemHealth = static_cast<int>(random() % 100);
                slot.activeSkinName = std::string("skin");
            }
        const std::map<int, int> before = Totals(slots);
        cabinet->GetGameObject().GetComponent<ObjectInfo>()->TakeDamage(1e6);
        world.Run(0.05);
        ASSERT_FALSE(cabinet);
        if (before.empty()) {
            EXPECT_TRUE(world.spills.empty());
            continue;
        }
        ASSERT_EQ(world.spills.size(), 1u);
        EXPECT_EQ(Totals(world.spills[0]), before);
        for (const SlotData& entry : world.spills[0]) {
            EXPECT_EQ(entry.activeSkinName, engine::NetText("skin"));
            EXPECT_GE(entry.slotIndex, 0);
        }
    }
}

TEST(CabinetSpillTest, AnEmptyCabinetMakesNoBagAndItsBlocksDecay) {
    BuildingWorld world;
    engine::Ref<BlockInfo> floor = world.Place(Foundation(0, 0));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(OnTop(Foundation(0, 0)));
    ASSERT_TRUE(floor->isPrivated);
    cabinet->GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
    world.Run(0.05);
    EXPECT_TRUE(world.spills.empty());
    world.HalfHour();
    EXPECT_EQ(floor->buildingHealth, 200);
}

}  // namespace
}  // namespace game::test
