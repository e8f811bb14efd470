#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/ConnectionSlot.hpp"

namespace engine {

// Where each connection's character is, in square cells across the ground, so that a pose
// finds the connections near it without looking at every connection. Entries are kept from
// frame to frame: one changes cells only when it crosses a cell border.
class ViewerGrid {
public:
    using Entry = std::uint32_t;
    static constexpr Entry kNoEntry = ~Entry{0};

    explicit ViewerGrid(float cellSize) : cellSize(cellSize) {}

    // Empties the grid, keeping its storage; every entry is gone.
    void Clear();
    Entry Add(ConnectionSlot connection, const Vec3& position);
    // Puts the entry's connection at `position` (none while the position is not finite).
    void Move(Entry entry, ConnectionSlot connection, const Vec3& position);
    void Remove(Entry entry);
    // Appends each connection with an entry nearer than `radius` to `position`, once.
    void Near(const Vec3& position, float radius, std::vector<ConnectionSlot>& out);

private:
    struct Placed {
        ConnectionSlot connection;
        Vec3 position;
        Entry entry;
    };
    struct Where {
        std::vector<Placed>* cell = nullptr;  // none: not placed; cells are never erased
        std::uint64_t key = 0;                // of the cell
        std::uint32_t at = 0;
        bool used = false;
    };
    std::int64_t Cell(float coordinate) const;
    static std::uint64_t Key(std::int64_t x, std::int64_t z);
    void Place(Entry entry, ConnectionSlot connection, const Vec3& position);
    void Unplace(Entry entry);
    void Count(ConnectionSlot connection, int change);

    float cellSize;
    std::unordered_map<std::uint64_t, std::vector<Placed>> cells;
    std::vector<Where> entries;
    std::vector<Entry> freeEntries;
    // Placed entries per connection index: while none holds two, a query needs no
    // de-duplication.
    std::vector<std::uint32_t> perIndex;
    std::uint32_t sharedIndices = 0;
};

}  // namespace engine
