#include "game/terrain/NodeKind.hpp"

#include <array>

namespace game {

namespace {
// Full health equals the health a node returns with after its cool-down, so a node never comes
// back stronger or weaker than it started.
constexpr float FullHealth = 500.0f;

constexpr std::array<NodeKind, 7> Kinds = {{
    {"Node_Tree_Pine", "Tree", FullHealth},
    {"Node_Tree_Spruce", "Tree", FullHealth},
    {"Node_Tree_Birch", "Tree", FullHealth},
    {"Node_Tree_Oak", "Tree", FullHealth},
    {"Node_Stone", "Stone", FullHealth},
    {"Node_IronOre", "IronOre", FullHealth},
    {"Node_SulfurOre", "SulfureOre", FullHealth},
}};
}  // namespace

std::span<const NodeKind> NodeKind::All() {
    return Kinds;
}

const NodeKind* NodeKind::Find(std::string_view key) {
    for (const NodeKind& kind : All())
        if (kind.key == key) return &kind;
    return nullptr;
}

}  // namespace game
