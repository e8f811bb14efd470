#include "engine/net/ViewerGrid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::int64_t ViewerGrid::Cell(float coordinate) const {
    return static_cast<std::int64_t>(std::floor(coordinate / cellSize));
}

std::uint64_t ViewerGrid::Key(std::int64_t x, std::int64_t z) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void ViewerGrid::Clear() {
    for (auto& [key, entries] : cells) entries.clear();
}

void ViewerGrid::Add(ConnectionId connection, const Vec3& position) {
    if (!IsFinite(position)) return;
    cells[Key(Cell(position.x), Cell(position.z))].push_back({connection, position});
}

void ViewerGrid::Near(const Vec3& position, float radius, std::vector<ConnectionId>& out) const {
    if (!IsFinite(position)) return;
    const std::size_t first = out.size();
    for (std::int64_t x = Cell(position.x - radius); x <= Cell(position.x + radius); ++x)
        for (std::int64_t z = Cell(position.z - radius); z <= Cell(position.z + radius); ++z) {
            auto found = cells.find(Key(x, z));
            if (found == cells.end()) continue;
            for (const Entry& entry : found->second)
                if (glm::length(entry.position - position) < radius)
                    out.push_back(entry.connection);
        }
    // A connection with two synchronised objects would otherwise hear a pose twice.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

}  // namespace engine
