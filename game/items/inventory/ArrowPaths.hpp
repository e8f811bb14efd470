#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

struct Inventory_Script;

// Server: the arrow paths one character's bow has sent. A path stays open OpenSeconds for one
// hit on a target near the points it reaches before its first blocked segment, and owes one
// arrow until the bow shot's end settles it; an arrow still owed is charged when the next path
// is accepted or when the path closes.
class ArrowPaths {
public:
    static constexpr double OpenSeconds = 4;
    static constexpr double ClockSlack = 1e-3;

    struct Path {
        std::vector<engine::Vec3> points;
        std::size_t reachable = 0;  // leading points before the first blocked segment
        double opened = 0;
        const Inventory_Script* bow = nullptr;
        bool hitTaken = false;
        bool owed = true;
    };

    // Arrows that accepted paths still owe.
    int Owed() const;
    // When the bow may send its next path, by its rate of fire.
    bool Ready(const Inventory_Script& bow, double now, double slack) const;
    // The bows of paths whose arrow is owed, one per arrow.
    using Owing = std::vector<const Inventory_Script*>;

    // Keeps an accepted path; answers what earlier paths owed, which is charged now.
    Owing Add(Path path);
    // The bow shot's end: settles the newest owed path; its bow, null when none owed.
    const Inventory_Script* Settle();
    // Closes paths open OpenSeconds or longer; answers what they still owed.
    Owing Close(double now);
    // The oldest open path with its hit to come that reaches a point `near` the target.
    Path* HitPath(const std::function<bool(const engine::Vec3&)>& near, double now);
    // Whether a path is open with its hit to come.
    bool Open(double now) const;

private:
    std::vector<Path> paths;
    double lastOpened = -1e9;
};

}  // namespace game
