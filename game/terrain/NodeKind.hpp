#pragma once

#include <span>
#include <string_view>

namespace game {

// One kind of resource node the node table may name: its template's asset key,
// the tag its template carries and the full health the template starts with.
struct NodeKind {
    // Every kind starts with it, and an emptied node returns with it after its cool-down, so a
    // node never comes back stronger or weaker than it started.
    static constexpr float FullHealth = 500.0f;

    std::string_view key;
    std::string_view tag;
    float startHealth;

    // Every kind, the one place that lists the known keys.
    static std::span<const NodeKind> All();
    static const NodeKind* Find(std::string_view key);
};

}  // namespace game
