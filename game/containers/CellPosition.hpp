#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.hpp"

namespace game {

// A cell's position in its window's list; -1 when it is not there.
template <class Cell>
int CellPosition(const std::vector<engine::Ref<Cell>>& cells, const Cell& cell) {
    const auto at = std::ranges::find_if(
        cells, [&](const engine::Ref<Cell>& entry) { return entry.Get() == &cell; });
    return at == cells.end() ? -1 : static_cast<int>(at - cells.begin());
}

}  // namespace game
