#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/World.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BlockRegistry.hpp"

namespace game::test {
namespace {

// Steps, space separated: "+a" registers block a, "-a" unregisters it, "?" reads the list (which
// takes out what left so far); `after` names the entries left at the end, in order.
struct RegistryCase {
    std::string name;
    std::string steps;
    std::string after;
};

const RegistryCase kRegistryCases[] = {
    {"FirstOfTwoEntriesLeaves", "+a +b +a -a", "ba"},
    {"EntryAddedSinceStays", "+a -a +a", "a"},
    {"AbsentIsIgnored", "+a -b -a -a", ""},
    {"ManyLeaveTogether", "+a +b +c +d +e -d -a -e", "bc"},
    {"ReadBetweenRemovals", "+a +b +c -a ? -c +a", "ba"},
    {"BothEntriesLeave", "+a +b +a -a -a", "b"},
};

void PrintTo(const RegistryCase& c, std::ostream* out) {
    *out << c.name;
}

class BlockRegistryTest : public testing::TestWithParam<RegistryCase> {};

TEST_P(BlockRegistryTest, EntriesLeaveFirstToLastOnceTheFrameEnds) {
    const RegistryCase& c = GetParam();
    // No server runs here, so the blocks do not list themselves: the list holds only the steps'.
    engine::World world(engine::World::Role::Client, {.logEcho = false});
    std::array<BlockInfo*, 5> blocks{};
    for (BlockInfo*& block : blocks) block = &world.CreateObject().AddComponent<BlockInfo>();
    const auto text = [&] {
        std::string names;
        for (BlockInfo* entry : BlockRegistry::GetBlocks(world))
            for (std::size_t i = 0; i < blocks.size(); ++i)
                if (entry == blocks[i]) names += static_cast<char>('a' + i);
        return names;
    };
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        if (step == "?") {
            text();
            continue;
        }
        BlockInfo* block = blocks[step[1] - 'a'];
        if (step[0] == '+')
            BlockRegistry::RegisterBlock(world, block);
        else
            BlockRegistry::UnregisterBlock(world, block);
    }
    EXPECT_EQ(BlockRegistry::CountBlocks(world), c.after.size());
    world.Step(0.05);
    EXPECT_EQ(text(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Steps, BlockRegistryTest, testing::ValuesIn(kRegistryCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game::test
