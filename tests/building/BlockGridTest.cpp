// The block grid and the cabinet search answer what a physics sphere query over the whole world
// answers, on a base of the shipped templates that lies across cell borders, before and after
// removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockGrid.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/CabinetSearch.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

using engine::Layers;
using engine::TriggerQuery;
using engine::Vec3;

// The query centres scale with this, but the foundations sit on the 3-unit grid. The two meet as
// the test expects when a cell is 8 wide, which makes 3 * kCell the 24 of the foundation borders.
constexpr float kCell = BlockGrid::CellSize;

// Brings a physics result into the form the searches must return: ascending object id, each entry
// once. A block with several colliders is met once per collider, so {B, A, B} becomes {A, B}.
template <class T>
std::vector<T*> ByObjectId(std::vector<T*> found) {
    // Sorting has to come first, because std::unique drops just neighbouring repeats.
    std::sort(found.begin(), found.end(),
              [](T* a, T* b) { return a->GetGameObject().Id() < b->GetGameObject().Id(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<engine::Collider*> Overlap(engine::World& world, const Vec3& centre, float radius,
                                       Layers::Mask mask, TriggerQuery triggers) {
    // The query writes into this buffer and returns how many hits it wrote, and the resize cuts
    // off the rest. 1024 is therefore the most hits one sphere can report.
    std::vector<engine::Collider*> found(1024);
    found.resize(
        engine::PhysicsWorld::Of(world).OverlapSphere(centre, radius, found, mask, triggers));
    return found;
}

// The blocks a physics query names: by the collider's own object, or also through its parents.
std::vector<BlockInfo*> PhysicsBlocks(engine::World& world, const Vec3& centre, float radius,
                                      Layers::Mask mask, TriggerQuery triggers,
                                      BlockGrid::Parts parts) {
    std::vector<BlockInfo*> found;
    for (engine::Collider* collider : Overlap(world, centre, radius, mask, triggers)) {
        engine::GameObject& object = collider->GetGameObject();
        if (BlockInfo* block = parts == BlockGrid::Parts::Own
                                   ? object.GetComponent<BlockInfo>()
                                   : object.GetComponentInParent<BlockInfo>())
            found.push_back(block);
    }
    return ByObjectId(found);
}

// The tag and the script must both be on the collider's own object. Parents are not searched, so a
// collider on a cabinet's child adds nothing.
std::vector<BuildingAreaScript*> PhysicsCabinets(engine::World& world, const Vec3& centre,
                                                 float radius, Layers::Mask mask,
                                                 TriggerQuery triggers) {
    std::vector<BuildingAreaScript*> found;
    for (engine::Collider* collider : Overlap(world, centre, radius, mask, triggers))
        if (collider->GetGameObject().CompareTag("Cabinet"))
            if (auto* area = collider->GetGameObject().GetComponent<BuildingAreaScript>())
                found.push_back(area);
    return ByObjectId(found);
}

// One combination of filters, given alike to the grid and to the physics query; `what` names it in
// a failure's trace.
struct Search {
    std::string what;
    Layers::Mask mask;
    TriggerQuery triggers;
    BlockGrid::Parts parts;
};

const Layers::Mask kBlocks = Layers::Bit(Layers::Block) | Layers::Bit(Layers::DoorFrame);
// The first two rows share a mask but differ in triggers and parts, the third narrows the mask to
// one layer, and the last lifts the layer filter.
const std::vector<Search> kSearches = {
    {"the area rule's", kBlocks, TriggerQuery::Ignore, BlockGrid::Parts::All},
    {"a cabinet's claim", kBlocks, TriggerQuery::Collide, BlockGrid::Parts::Own},
    {"door frames only", Layers::Bit(Layers::DoorFrame), TriggerQuery::Ignore,
     BlockGrid::Parts::All},
    {"every layer", Layers::All, TriggerQuery::Collide, BlockGrid::Parts::Own},
};

// Centres on and beside cell borders and corners, and radii from a block's width to the
// cabinets' reach.
void ExpectSameAnswers(BuildingWorld& world) {
    engine::World& server = world.Server();
    const BlockGrid& grid = BlockGrid::Of(server);
    int found = 0;
    // Eight x, five z, two y and six radii make 480 spheres, each asked with the four searches.
    // -0.01 and 0 lie on either side of a border, where an index cut toward zero instead of
    // rounded down would merge two cells. Radius 0 asks about a point, 7.9 stays just under a
    // cell's width, and 25 and 26 span several cells.
    for (float x : {-kCell, -0.01f, 0.f, 3.f, kCell - 0.5f, kCell, 2 * kCell + 1.5f, 3 * kCell})
        for (float z : {-1.5f, 0.f, kCell, kCell + 0.01f, 2 * kCell - 1.5f})
            for (float y : {0.5f, 4.f})
                for (float radius : {0.f, 1.5f, 2.f, 7.9f, 25.f, 26.f}) {
                    const Vec3 centre{x, y, z};
                    for (const Search& s : kSearches) {
                        SCOPED_TRACE(s.what + " at " + std::to_string(x) + ", " +
                                     std::to_string(y) + ", " + std::to_string(z) + " within " +
                                     std::to_string(radius));
                        const auto expected =
                            PhysicsBlocks(server, centre, radius, s.mask, s.triggers, s.parts);
                        // The vectors must match in order as well as content. A mismatch leaves
                        // this helper at once, but the calling test goes on to its next stage.
                        ASSERT_EQ(grid.Touching(centre, radius, s.mask, s.triggers, s.parts),
                                  expected);
                        found += static_cast<int>(expected.size());
                    }
                    // Asked once per sphere, outside the loop over the searches, as its filters
                    // are fixed.
                    ASSERT_EQ(CabinetSearch::Touching(server, centre, radius, Layers::All,
                                                      TriggerQuery::Collide),
                              PhysicsCabinets(server, centre, radius, Layers::All,
                                              TriggerQuery::Collide));
                }
    // Two empty answers are equal too, so without this count a base that never met a sphere would
    // pass.
    EXPECT_GT(found, 0);  // the queries met blocks at all
}

TEST(BlockGridTest, SearchesEqualThePhysicsQueryAcrossCellBordersAndRemovals) {
    BuildingWorld world;
    engine::World& server = world.Server();
    // The order of the pushes matters, since blocks are later picked by index. The foundations
    // come first: cell (i, j) has index (i + 1) * 3 + j / 4, which fills 0 to 32.
    std::vector<GridSlot> base;
    // Foundations whose centres lie on the borders x = 24 and z = 24 and beside them.
    for (int i = -1; i <= 9; ++i)
        for (int j = 0; j <= 8; j += 4) base.push_back(Foundation(i, j));
    // Four walls on the foundations of row j = 0, at indices 33 to 36.
    for (int i = 0; i <= 9; i += 3) base.push_back(NorthWall(i, 0));
    base.push_back(EastWall(7, 4));
    const std::size_t doorFrame = base.size();
    base.push_back({"Block_DoorFrame", {2 * kCell, 2.5f, 13.5f}});
    base.push_back({"Block_DoorFrame", {6, 2.5f, 3 * kCell + 1.5f}, 90});
    base.push_back(Ceiling(8, 0));
    base.push_back(Ceiling(3, 4, 1));
    base.push_back(Stairs(5, 8));
    std::vector<engine::Ref<BlockInfo>> blocks;
    for (const GridSlot& slot : base) {
        engine::GameObject* object = engine::NetworkServer::Of(server).Spawn(
            slot.key, slot.position, engine::EulerDegrees(0, slot.yaw, 0), {.hidden = true});
        ASSERT_NE(object, nullptr) << slot.key;
        blocks.emplace_back(object->GetComponent<BlockInfo>());
    }
    // Asked at once, while the probes are still there.
    ExpectSameAnswers(world);
    // Added after the first round, one on a cell border and one just below x = 0, so the next
    // round has cabinets to find.
    world.PlaceCabinet({kCell, 0, 3 * kCell});
    world.PlaceCabinet({-0.5f, 0, 0});
    // Long enough for the blocks' probes to go, so this round sees the settled base.
    world.Run(3.5);
    ExpectSameAnswers(world);

    // The foundation under a wall (the wall falls with it), a door frame, and the foundation
    // whose centre is a cell corner.
    const std::size_t underWall = 3, onCorner = 29;
    // Index 29 is cell (8, 8), centred at x = 24 and z = 24. This stops the test if the cell size
    // or the push order changes and the block no longer lies on a corner.
    ASSERT_EQ(blocks[onCorner]->GetTransform().Position().x, 3 * kCell);
    for (std::size_t index : {underWall, doorFrame, onCorner}) blocks[index]->DestroyBlock();
    // Four steps of 0.05 s, in which the removals and the wall's fall take effect.
    world.Run(0.2);
    EXPECT_FALSE(blocks[underWall]);
    // Index 3 is cell (0, 0), and 3 + 30 = 33 is the first wall, on that cell's north edge.
    EXPECT_FALSE(blocks[underWall + 30]);  // its wall
    // A removed block still listed in a cell would now appear in the grid's answer but not in the
    // physics one.
    ExpectSameAnswers(world);
}

}  // namespace
}  // namespace game::test
