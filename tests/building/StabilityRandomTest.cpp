/*
 * Builds and destroys random blocks on a small grid and, after each step, compares the stability
 * the game has spread through them with one computed from nothing. Site remembers what was placed
 * where, Buildable turns that into the slots open to the next step, and Note records the choice.
 * Recomputed reads the same links as the game but none of its computed values except those of the
 * foundations, so an error left over from an earlier step shows up as a difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "game/building/BlockRegistry.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

// A door frame carries and is carried by the same rule as a wall.
bool IsWall(const BlockInfo& block) {
    return block.GetGameObject().CompareTag("Wall") ||
           block.GetGameObject().CompareTag("DoorFrame");
}

// Every block's stability found from scratch on the links as they stand: foundations hold their
// value, everything else starts at nothing and is raised bottom up until nothing changes.
std::map<const BlockInfo*, float> Recomputed(std::vector<BlockInfo*> blocks) {
    // Bottom-up order only saves passes, since the loop below repeats until nothing changes. The
    // list is a copy, so sorting it leaves the registry's order alone.
    std::sort(blocks.begin(), blocks.end(), [](BlockInfo* a, BlockInfo* b) {
        return a->GetTransform().Position().y < b->GetTransform().Position().y;
    });
    std::map<const BlockInfo*, float> value;
    // Starting from zero matters: two ceilings linked only to each other stay at 0 and cannot hold
    // each other up with old values.
    for (BlockInfo* b : blocks) value[b] = b->GetGameObject().CompareTag("Base") ? b->stability : 0;
    auto supports = [](const BlockInfo& b) {
        std::vector<const BlockInfo*> live;
        // A link whose block is gone is empty and gives no support. Each remaining one must be in
        // `blocks`, or value.at throws.
        for (const auto& link : b.currentlyConnectedTo)
            if (link) live.push_back(link.Get());
        return live;
    };
    auto onWalls = [&](const BlockInfo& b) {
        const auto below = supports(b);
        return std::any_of(below.begin(), below.end(),
                           [](const BlockInfo* s) { return IsWall(*s); });
    };
    // A wall on a foundation has 70 and a wall on that one 0.7 * 70 = 49. A ceiling takes a
    // quarter of its strongest wall for each wall below it: walls of 70 and 49 give 0.25 * 2 * 70
    // = 35. A ceiling beside that one gets 0.25 * 35 = 8.75, and the next one out gets 0, because
    // its neighbour has no wall under it.
    auto rule = [&](const BlockInfo& b) -> float {
        float walls = -1, ceilings = -1;
        int wallCount = 0;
        for (const BlockInfo* s : supports(b)) {
            // Touching a foundation settles a wall's value at once, whatever its other links are.
            if (IsWall(b) && s->GetGameObject().CompareTag("Base")) return 70;
            if (IsWall(*s)) walls = std::max(walls, value.at(s)), ++wallCount;
            if (s->GetGameObject().CompareTag("Ceiling"))
                ceilings = std::max(ceilings, IsWall(b) || onWalls(*s) ? value.at(s) : 0.f);
        }
        // Ceilings count only when no wall supports the block.
        if (IsWall(b)) return wallCount ? 0.7f * walls : ceilings >= 0 ? 0.7f * ceilings : 0;
        return wallCount ? 0.25f * wallCount * walls : ceilings >= 0 ? 0.25f * ceilings : 0;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (BlockInfo* b : blocks) {
            const std::string& tag = b->GetGameObject().Tag();
            if (tag == "Base" || tag == "Stairs") continue;
            const float v = rule(*b);
            // Exact comparison is enough, because the same inputs give the same float again; the
            // loop ends after a full pass without a change.
            if (v != value[b]) value[b] = v, changed = true;
        }
    }
    return value;
}

// Slots on a 3 x 3 grid that a player could build on what stands: foundations anywhere, walls on
// a foundation's edge or on a wall, ceilings over a wall or beside a ceiling, stairs on a
// foundation.
struct Site {
    // Entries are not erased when a block is destroyed. Buildable tests the Ref as well as the
    // key, so a slot whose block is gone counts as free.
    std::map<std::pair<int, int>, engine::Ref<BlockInfo>> foundations, ceilings;
    std::map<std::tuple<int, int, int, bool>, engine::Ref<BlockInfo>> walls;  // i, j, level, east
};

// Each of the nine cells adds a foundation slot or a stairs slot, so the list is never empty and
// the caller may take a remainder by its size.
std::vector<GridSlot> Buildable(const Site& site) {
    auto has = [](const auto& map, const auto& key) {
        auto found = map.find(key);
        return found != map.end() && found->second;
    };
    std::vector<GridSlot> slots;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (!has(site.foundations, std::pair{i, j})) {
                slots.push_back(Foundation(i, j));
                continue;
            }
            slots.push_back(Stairs(i, j));
            for (bool east : {false, true})
                for (int level = 0; level < 2; ++level) {
                    const auto below = std::tuple{i, j, level - 1, east};
                    if (level == 0 || has(site.walls, below))
                        slots.push_back(east ? EastWall(i, j, level) : NorthWall(i, j, level));
                }
            // At the grid's border i - 1 or j - 1 is -1, a key that is never stored, so that side
            // simply gives no support.
            if (has(site.walls, std::tuple{i, j, 0, false}) ||
                has(site.walls, std::tuple{i, j, 0, true}) ||
                has(site.ceilings, std::pair{i - 1, j}) || has(site.ceilings, std::pair{i, j - 1}))
                slots.push_back(Ceiling(i, j));
        }
    return slots;
}

// Turns a position back into its cell. The added 0.5 lets a centre and an edge land in the same
// cell: x = 3 gives 3.5 / 3 and x = 4.5 gives 5 / 3, both 1 after floor. Stairs are not recorded,
// as no slot depends on them.
void Note(Site& site, const GridSlot& slot, engine::Ref<BlockInfo> block) {
    const int i = static_cast<int>(std::floor((slot.position.x + 0.5f) / 3));
    const int j = static_cast<int>(std::floor((slot.position.z + 0.5f) / 3));
    if (slot.key == "Block_Foundation") site.foundations[{i, j}] = block;
    if (slot.key == "Block_Ceiling") site.ceilings[{i, j}] = block;
    if (slot.key == "Block_Wall") {
        // Heights from 1 up to 4 are level 0 and from 4 up to 7 level 1, so 2.5 gives 0 and 5.5
        // gives 1.
        const int level = static_cast<int>(std::floor((slot.position.y - 1) / 3));
        site.walls[{i, j, level, slot.yaw != 0}] = block;
    }
}

class StabilityRandomTest : public testing::TestWithParam<unsigned> {};

TEST_P(StabilityRandomTest, SpreadEqualsARecomputationAfterEveryStep) {
    BuildingWorld world;
    std::mt19937 random(GetParam());
    Site site;
    for (int step = 0; step < 80; ++step) {
        // A reference to the registry's own list, so the check at the end of the step sees the
        // blocks as they stand after the change.
        std::vector<BlockInfo*>& live = BlockRegistry::GetBlocks(world.Server());
        // About one step in four destroys a block, so the site tends to grow. The empty check
        // comes first because the pick below divides by the list's size.
        if (!live.empty() && random() % 4 == 0) {
            live[random() % live.size()]->DestroyBlock();
            world.Run(0.1);
        } else {
            const std::vector<GridSlot> slots = Buildable(site);
            const GridSlot& slot = slots[random() % slots.size()];
            Note(site, slot, world.Place(slot));
        }
        const std::map<const BlockInfo*, float> expected = Recomputed(live);
        for (BlockInfo* block : live) {
            // Recomputed leaves stairs at 0 without applying a rule, so there is nothing to
            // compare.
            if (block->GetGameObject().CompareTag("Stairs")) continue;
            EXPECT_NEAR(block->stability, expected.at(block), 1e-3)
                << block->GetGameObject().Name() << " at step " << step;
        }
    }
}

// Each seed always gives the same sequence of draws, so a failing step can be repeated by running
// that seed alone.
INSTANTIATE_TEST_SUITE_P(Seeds, StabilityRandomTest, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace game::test
