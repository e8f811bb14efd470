#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/ConnectionId.hpp"

namespace engine {

// Where each connection's character is, in square cells across the ground, so that a pose
// finds the connections near it without looking at every connection.
class ViewerGrid {
public:
    explicit ViewerGrid(float cellSize) : cellSize(cellSize) {}

    // Empties the grid, keeping its storage.
    void Clear();
    void Add(ConnectionId connection, const Vec3& position);
    // Appends each connection with an entry nearer than `radius` to `position`, once.
    void Near(const Vec3& position, float radius, std::vector<ConnectionId>& out) const;

private:
    struct Entry {
        ConnectionId connection;
        Vec3 position;
    };
    std::int64_t Cell(float coordinate) const;
    static std::uint64_t Key(std::int64_t x, std::int64_t z);

    float cellSize;
    std::unordered_map<std::uint64_t, std::vector<Entry>> cells;
};

}  // namespace engine
