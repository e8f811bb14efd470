#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/building/BlockRegistry.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct DamageCase {
    std::string name;
    std::int32_t health;
    std::vector<float> hits;  // one frame apart
    std::int32_t healthAfter;
    float carried;
    bool removed = false;
};

const std::vector<DamageCase> kDamageCases = {
    {"FractionsCarryTwice", 250, {0.4f, 0.4f}, 250, 0.8f},
    {"ThirdFractionTakesOne", 250, {0.4f, 0.4f, 0.4f}, 249, 0.2f},
    {"WholeAndFraction", 250, {10.75f, 0.5f}, 239, 0.25f},
    {"HalfAtOneStays", 1, {0.5f}, 1, 0.5f},
    {"SecondHalfAtOneRemoves", 1, {0.5f, 0.5f}, 0, 0, true},
    {"Demolition", 250, {9999}, 250 - 9999, 0, true},
    {"HugeDamageDoesNotWrap", 250, {1e30f}, std::numeric_limits<std::int32_t>::min(), 0, true},
    {"NotANumberRefused", 250, {kNaN}, 250, 0},
    {"InfinityRefused", 250, {kInf}, 250, 0},
    {"NegativeRefused", 250, {-40}, 250, 0},
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, WholeUnitsComeOffAndFractionsCarry) {
    const DamageCase& c = GetParam();
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    ASSERT_TRUE(block);
    block->buildingHealth = c.health;
    BlockInfo* record = block.Get();
    std::int32_t health = 0;
    float carried = 0;
    for (float hit : c.hits) {
        record->TakeDamage(hit);
        health = record->buildingHealth;
        carried = record->accumulatedDamage;
        if (block) world.Run(0.05);
    }
    EXPECT_EQ(health, c.healthAfter);
    EXPECT_NEAR(carried, c.carried, 1e-5);
    EXPECT_EQ(!block, c.removed);
    EXPECT_EQ(world.destructionRelays, c.removed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DamageTest, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return info.param.name; });

TEST(BlockRemovalTest, TwoFatalHitsInOneFrameRelayOnce) {
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    block->TakeDamage(300);
    block->TakeDamage(300);
    EXPECT_EQ(world.destructionRelays, 1);
    world.Run(0.05);
    EXPECT_FALSE(block);
    EXPECT_TRUE(BlockRegistry::GetBlocks(world.Server()).empty());
    EXPECT_EQ(world.destructionRelays, 1);
}

TEST(BlockRemovalTest, RegistryHoldsTheLiveBlocks) {
    BuildingWorld world;
    engine::Ref<BlockInfo> first = world.Place(Foundation(0, 0));
    engine::Ref<BlockInfo> second = world.Place(Foundation(1, 0));
    EXPECT_EQ(BlockRegistry::GetBlocks(world.Server()),
              (std::vector<BlockInfo*>{first.Get(), second.Get()}));
    first->DestroyBlock();
    // Removal takes effect at the end of the frame: until then the entry stays.
    EXPECT_EQ(BlockRegistry::GetBlocks(world.Server()).size(), 2u);
    world.Run(0.05);
    EXPECT_EQ(BlockRegistry::GetBlocks(world.Server()), std::vector<BlockInfo*>{second.Get()});
}

TEST(DamagedMarkTest, ASecondHitRestartsTheOneCountdown) {
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    block->SetMarkDamaged();
    EXPECT_TRUE(block->damaged);
    world.Run(200);
    EXPECT_NEAR(block->timeToRepairPrivilege, 100, 1.5);
    block->SetMarkDamaged();
    EXPECT_FLOAT_EQ(block->timeToRepairPrivilege, 300);
    world.Run(200);
    // One countdown: a second one would have ended the mark by now.
    EXPECT_TRUE(block->damaged);
    EXPECT_NEAR(block->timeToRepairPrivilege, 100, 1.5);
    world.Run(101);
    EXPECT_FALSE(block->damaged);
}

}  // namespace
}  // namespace game::test
