/*
 * Buckets connection positions into square x/z cells and answers which of them lie within a radius
 * of a point. Place and Unplace keep two links in step: an entry knows its cell and slot, and the
 * slot knows its entry. Count runs beside them, so that Near can tell whether duplicates are
 * possible at all.
 */
#include "engine/net/ViewerGrid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Floor, not truncation, keeps the cells around zero apart: at cell size 10, -5 falls in cell -1
// and 5 in cell 0.
std::int64_t ViewerGrid::Cell(float coordinate) const {
    return static_cast<std::int64_t>(std::floor(coordinate / cellSize));
}

std::uint64_t ViewerGrid::Key(std::int64_t x, std::int64_t z) {
    // z is narrowed to 32 bits first; a sign-extended negative z would flip the half that holds x.
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void ViewerGrid::Clear() {
    // The emptied cells stay in the map for reuse, while entry numbers start again from 0.
    for (auto& [key, placed] : cells) placed.clear();
    entries.clear();
    freeEntries.clear();
    std::fill(perIndex.begin(), perIndex.end(), 0);
    sharedIndices = 0;
}

ViewerGrid::Entry ViewerGrid::Add(ConnectionSlot connection, const Vec3& position) {
    Entry entry;
    if (freeEntries.empty()) {
        entry = static_cast<Entry>(entries.size());
        entries.emplace_back();
    } else {
        entry = freeEntries.back();
        freeEntries.pop_back();
    }
    entries[entry].used = true;
    Place(entry, connection, position);
    return entry;
}

void ViewerGrid::Move(Entry entry, ConnectionSlot connection, const Vec3& position) {
    if (entry >= entries.size() || !entries[entry].used) return;
    Where& where = entries[entry];
    // Within the same cell the slot is overwritten in place, and the counts change only if the
    // connection index does.
    if (where.cell && IsFinite(position) && where.key == Key(Cell(position.x), Cell(position.z))) {
        Placed& placed = (*where.cell)[where.at];
        if (placed.connection.index != connection.index) {
            Count(placed.connection, -1);
            Count(connection, 1);
        }
        placed.connection = connection;
        placed.position = position;
        return;
    }
    Unplace(entry);
    Place(entry, connection, position);
}

void ViewerGrid::Remove(Entry entry) {
    if (entry >= entries.size() || !entries[entry].used) return;
    Unplace(entry);
    entries[entry].used = false;
    freeEntries.push_back(entry);
}

void ViewerGrid::Place(Entry entry, ConnectionSlot connection, const Vec3& position) {
    // The entry stays in use without a cell, and a later Move to a finite position places it.
    if (!IsFinite(position)) return;
    const std::uint64_t key = Key(Cell(position.x), Cell(position.z));
    std::vector<Placed>& cell = cells[key];
    // The pointer outlives later insertions, since unordered_map does not move its elements when
    // it rehashes.
    entries[entry].cell = &cell;
    entries[entry].key = key;
    entries[entry].at = static_cast<std::uint32_t>(cell.size());
    cell.push_back({connection, position, entry});
    Count(connection, 1);
}

void ViewerGrid::Unplace(Entry entry) {
    Where& where = entries[entry];
    if (!where.cell) return;
    std::vector<Placed>& cell = *where.cell;
    Count(cell[where.at].connection, -1);
    // The last element fills the gap, so its entry must learn the new slot before the pop; for the
    // last element itself this changes nothing.
    cell[where.at] = cell.back();
    entries[cell[where.at].entry].at = where.at;
    cell.pop_back();
    where.cell = nullptr;
}

void ViewerGrid::Count(ConnectionSlot connection, int change) {
    if (connection.index >= perIndex.size()) perIndex.resize(connection.index + 1, 0);
    std::uint32_t& count = perIndex[connection.index];
    // Only the steps 1 to 2 and 2 to 1 matter, so a third entry leaves sharedIndices as it is.
    if (change > 0 && ++count == 2) ++sharedIndices;
    if (change < 0 && count-- == 2) --sharedIndices;
}

void ViewerGrid::Near(const Vec3& position, float radius, std::vector<ConnectionSlot>& out) {
    if (!IsFinite(position)) return;
    const std::size_t first = out.size();
    for (std::int64_t x = Cell(position.x - radius); x <= Cell(position.x + radius); ++x)
        for (std::int64_t z = Cell(position.z - radius); z <= Cell(position.z + radius); ++z) {
            auto found = cells.find(Key(x, z));
            if (found == cells.end()) continue;
            for (const Placed& placed : found->second)
                if (glm::length(placed.position - position) < radius)
                    out.push_back(placed.connection);
        }
    if (sharedIndices == 0) return;
    // A connection with two synchronised objects would otherwise hear a pose twice.
    const auto byPlace = [](const ConnectionSlot& a, const ConnectionSlot& b) {
        return a.index != b.index ? a.index < b.index : a.id < b.id;
    };
    const auto same = [](const ConnectionSlot& a, const ConnectionSlot& b) {
        return a.index == b.index && a.id == b.id;
    };
    // Only the part appended here is sorted; what the caller already had in `out` keeps its place.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), byPlace);
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), same),
              out.end());
}

}  // namespace engine
