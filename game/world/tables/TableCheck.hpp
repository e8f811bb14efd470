#pragma once

namespace game {

class GameTables;

// The consistency check run after loading: ids equal positions, names unique, the ids and
// names that code relies on present, values in their ranges, recipes and items pointing at each
// other, blocks and blueprints paired, previews naming a template. Runs every check and throws
// one TableError carrying all the faults found.
class TableCheck {
public:
    static void Run(const GameTables& tables);
};

}  // namespace game
