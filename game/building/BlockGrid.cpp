/*
 * Files blocks under the column of their position at Add, along with their colliders and reach.
 * Both public searches go through VisitEntries, which picks the columns the sphere could concern,
 * and Counts, which rejects by distance before testing colliders. Entries hold plain block
 * pointers and a fixed position, so a block must be removed before it dies and added again if it
 * moves.
 */
#include "game/building/BlockGrid.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/SphereContact.hpp"

namespace game {

BlockGrid& BlockGrid::Of(engine::World& world) {
    return world.Statics<BlockGrid>();
}

// Floor keeps columns even across zero: 4 falls in column 0 and -4 in column -1. The clamp keeps
// the cast within int32 range.
std::int32_t BlockGrid::Column(float coordinate) {
    const float column = std::floor(coordinate / CellSize);
    if (!std::isfinite(column)) return 0;
    return static_cast<std::int32_t>(std::clamp(column, -1e9f, 1e9f));
}

// x fills the upper half and z the lower. Going through uint32 stops a negative z from spreading
// its sign over x: (1, -1) gives 0x1FFFFFFFF.
BlockGrid::Key BlockGrid::KeyOf(std::int32_t x, std::int32_t z) {
    return static_cast<Key>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                            static_cast<std::uint32_t>(z));
}

void BlockGrid::Add(BlockInfo& block) {
    engine::GameObject& object = block.GetGameObject();
    Entry entry{&block, object.Id(), block.GetTransform().Position(), 0, {}};
    for (engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject& holder = collider->GetGameObject();
        if (holder.GetComponentInParent<BlockInfo>() != &block) continue;  // a block of its own
        // The box cast is done once here, so searches need not repeat it.
        entry.colliders.push_back({engine::Ref<engine::Collider>(*collider),
                                   dynamic_cast<const engine::BoxCollider*>(collider),
                                   &holder == &object});
        entry.reach = std::max(entry.reach, SphereContact::Reach(*collider, entry.at));
    }
    // An infinite reach would stay in widestReach, and Column would then turn both ends of later
    // searches into 0.
    if (!std::isfinite(entry.reach)) entry.reach = 0;
    // This only grows; after a removal searches may look wider than needed, but miss nothing.
    widestReach = std::max(widestReach, entry.reach);
    const Key key = KeyOf(Column(entry.at.x), Column(entry.at.z));
    // Must come before gridCell is overwritten, since Remove finds the old entry through it. A
    // second Add thus replaces the first.
    Remove(block);
    block.gridCell = key;
    block.inGrid = true;
    cells[key].push_back(std::move(entry));
}

// The last entry fills the gap, so order within a cell is not kept. Empty cells are erased because
// VisitEntries uses the map's size as the number of occupied columns.
void BlockGrid::Remove(BlockInfo& block) {
    if (!block.inGrid) return;
    block.inGrid = false;
    auto cell = cells.find(block.gridCell);
    std::vector<Entry>& entries = cell->second;
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const Entry& entry) { return entry.block == &block; });
    *found = std::move(entries.back());
    entries.pop_back();
    if (entries.empty()) cells.erase(cell);
}

bool BlockGrid::Counts(const Entry& entry, const engine::Vec3& centre, float radius,
                       engine::Layers::Mask mask, engine::TriggerQuery triggers,
                       Parts parts) const {
    const engine::Vec3 gap = entry.at - centre;
    const float reach = radius + entry.reach;
    // Squares avoid a root: with radius 2 and reach 3, a gap of 5.5 gives 30.25 against 25 and is
    // out.
    if (glm::dot(gap, gap) > reach * reach) return false;
    for (const Part& part : entry.colliders) {
        if (!part.own && parts == Parts::Own) continue;
        const engine::Collider* collider = part.collider.Get();
        // The Ref is checked before the plain box pointer is used, as that pointer cannot tell
        // when its collider is gone.
        if (!collider || !SphereContact::Counts(*collider, mask, triggers)) continue;
        if (part.box ? SphereContact::BoxTouches(*part.box, centre, radius)
                     : SphereContact::ShapeTouches(*collider, centre, radius))
            return true;
    }
    return false;
}

// The cells are being iterated while `visit` runs, so it must not add or remove blocks.
bool BlockGrid::VisitEntries(const engine::Vec3& centre, float radius, engine::Layers::Mask mask,
                             engine::TriggerQuery triggers, Parts parts,
                             const std::function<bool(const Entry&)>& visit) const {
    if (!SphereContact::Valid(centre, radius)) return false;
    const auto inCell = [&](const std::vector<Entry>& entries) {
        for (const Entry& entry : entries)
            if (Counts(entry, centre, radius, mask, triggers, parts) && visit(entry)) return true;
        return false;
    };
    // Entries are filed by position, not extent. A block at x 9 with reach 3 lies in column 1, yet
    // a sphere at x 7 with radius 0.5 ends in column 0; the widening finds it.
    const float span = radius + widestReach;
    const std::int32_t x0 = Column(centre.x - span), x1 = Column(centre.x + span);
    const std::int32_t z0 = Column(centre.z - span), z1 = Column(centre.z + span);
    // Counted in double, as clamped columns can lie two billion apart. When the range has more
    // columns than are occupied, walking the whole map is cheaper.
    const double columns = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
    if (columns > double(cells.size())) {
        for (const auto& [key, entries] : cells)
            if (inCell(entries)) return true;
        return false;
    }
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t z = z0; z <= z1; ++z)
            if (auto cell = cells.find(KeyOf(x, z)); cell != cells.end() && inCell(cell->second))
                return true;
    return false;
}

bool BlockGrid::Visit(const engine::Vec3& centre, float radius, engine::Layers::Mask mask,
                      engine::TriggerQuery triggers, Parts parts,
                      const std::function<bool(BlockInfo&)>& visit) const {
    return VisitEntries(centre, radius, mask, triggers, parts,
                        [&](const Entry& entry) { return visit(*entry.block); });
}

std::vector<BlockInfo*> BlockGrid::Touching(const engine::Vec3& centre, float radius,
                                            engine::Layers::Mask mask,
                                            engine::TriggerQuery triggers, Parts parts) const {
    std::vector<const Entry*> found;
    VisitEntries(centre, radius, mask, triggers, parts, [&](const Entry& entry) {
        found.push_back(&entry);
        return false;
    });
    std::sort(found.begin(), found.end(),
              [](const Entry* a, const Entry* b) { return a->id < b->id; });
    std::vector<BlockInfo*> blocks;
    blocks.reserve(found.size());
    for (const Entry* entry : found) blocks.push_back(entry->block);
    return blocks;
}

}  // namespace game
