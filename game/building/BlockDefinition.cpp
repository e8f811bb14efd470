/*
 * Hands out equal definitions as one shared object. The list behind Share holds weak references
 * only, so a definition goes with its last user.
 */
#include "game/building/BlockDefinition.hpp"

#include <algorithm>
#include <mutex>

namespace game {
namespace {

// Worlds on several threads may make blocks at once.
struct Shared {
    std::mutex mutex;
    std::vector<std::weak_ptr<const BlockDefinition>> definitions;
};

Shared& Definitions() {
    static Shared shared;
    return shared;
}

}  // namespace

std::shared_ptr<const BlockDefinition> BlockDefinition::Share(BlockDefinition definition) {
    Shared& shared = Definitions();
    std::lock_guard lock(shared.mutex);
    // Nothing unlists a definition when it dies, so dead entries are swept at the next Share.
    std::erase_if(shared.definitions, [](const auto& kept) { return kept.expired(); });
    for (const auto& kept : shared.definitions)
        if (auto live = kept.lock(); live && *live == definition) return live;
    auto made = std::make_shared<const BlockDefinition>(std::move(definition));
    shared.definitions.push_back(made);
    return made;
}

// Kept by the static itself, outside the list Share searches, so it does not expire.
std::shared_ptr<const BlockDefinition> BlockDefinition::Empty() {
    static const auto empty = std::make_shared<const BlockDefinition>();
    return empty;
}

}  // namespace game
