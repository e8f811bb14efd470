/*
 * Keeps accepted bow paths in order of acceptance, each with two separate marks: an arrow owed and
 * a hit to come. Add, Settle and Close clear or remove an owed mark as they report it, so no arrow
 * is reported twice.
 */
#include "game/items/inventory/ArrowPaths.hpp"

#include <algorithm>
#include <utility>

#include "game/items/Inventory_Script.hpp"

namespace game {

int ArrowPaths::Owed() const {
    return static_cast<int>(std::ranges::count_if(paths, [](const Path& p) { return p.owed; }));
}

bool ArrowPaths::Ready(const Inventory_Script& bow, double now, double slack) const {
    // Avoids dividing by zero; a rate of 30 gives a gap of 60.0 / 30 = 2 seconds, less the slack.
    if (bow.rateOfFire <= 0) return false;
    return now - lastOpened >= 60.0 / bow.rateOfFire - slack;
}

ArrowPaths::Owing ArrowPaths::Add(Path path) {
    Owing owed;
    // Clears the mark while reading it, so afterwards only the new path can owe.
    for (Path& earlier : paths)
        if (std::exchange(earlier.owed, false)) owed.push_back(earlier.bow);
    lastOpened = path.opened;
    paths.push_back(std::move(path));
    return owed;
}

const Inventory_Script* ArrowPaths::Settle() {
    const auto owing =
        std::find_if(paths.rbegin(), paths.rend(), [](const Path& p) { return p.owed; });
    if (owing == paths.rend()) return nullptr;
    owing->owed = false;
    return owing->bow;
}

ArrowPaths::Owing ArrowPaths::Close(double now) {
    Owing owed;
    std::erase_if(paths, [&](const Path& p) {
        // The closing routine wakes on the first frame at or after the time.
        if (now - p.opened < OpenSeconds - ClockSlack) return false;
        if (p.owed) owed.push_back(p.bow);
        return true;
    });
    return owed;
}

// The result points into the vector, so use it before Add or Close changes the list.
ArrowPaths::Path* ArrowPaths::HitPath(const std::function<bool(const engine::Vec3&)>& near,
                                      double now) {
    for (Path& path : paths) {
        if (path.hitTaken || now - path.opened >= OpenSeconds) continue;
        for (std::size_t i = 0; i < path.reachable; ++i)
            if (near(path.points[i])) return &path;
    }
    return nullptr;
}

bool ArrowPaths::Open(double now) const {
    return std::ranges::any_of(
        paths, [&](const Path& p) { return !p.hitTaken && now - p.opened < OpenSeconds; });
}

}  // namespace game
