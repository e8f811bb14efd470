/*
 * Holds the fixed table of node kinds and looks them up by exact key; ResourceNodeTable's loader
 * refuses a row whose key Find does not know.
 */
#include "game/terrain/NodeKind.hpp"

#include <array>

namespace game {

namespace {
constexpr std::array<NodeKind, 7> Kinds = {{
    {"Node_Tree_Pine", "Tree", NodeKind::FullHealth},
    {"Node_Tree_Spruce", "Tree", NodeKind::FullHealth},
    {"Node_Tree_Birch", "Tree", NodeKind::FullHealth},
    {"Node_Tree_Oak", "Tree", NodeKind::FullHealth},
    {"Node_Stone", "Stone", NodeKind::FullHealth},
    {"Node_IronOre", "IronOre", NodeKind::FullHealth},
    {"Node_SulfurOre", "SulfureOre", NodeKind::FullHealth},
}};
}  // namespace

std::span<const NodeKind> NodeKind::All() {
    return Kinds;
}

// Null for an unknown key. Otherwise the pointer leads into the static table, so it stays valid
// and needs no freeing.
const NodeKind* NodeKind::Find(std::string_view key) {
    for (const NodeKind& kind : All())
        if (kind.key == key) return &kind;
    return nullptr;
}

}  // namespace game
