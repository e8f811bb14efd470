/*
 * Keeps a station's viewer list free of duplicates and resolves it to plain pointers for pushing
 * changes.
 */
#include "game/containers/StationViewers.hpp"

#include <algorithm>

#include "game/containers/MainOpener.hpp"

namespace game {

void StationViewers::AddViewer(MainOpener& opener) {
    if (std::ranges::none_of(activePlayers, [&](const engine::Ref<MainOpener>& viewer) {
            return viewer.Get() == &opener;
        }))
        activePlayers.emplace_back(&opener);
}

void StationViewers::RemoveViewer(const MainOpener& opener) {
    std::erase_if(activePlayers, [&](const engine::Ref<MainOpener>& viewer) {
        return !viewer || viewer.Get() == &opener;
    });
}

// The pointers are raw and unguarded, so use the result at once and don't keep it. Dead entries
// are skipped here, not erased.
std::vector<MainOpener*> StationViewers::LiveViewers() const {
    std::vector<MainOpener*> live;
    for (const auto& viewer : activePlayers)
        if (MainOpener* opener = viewer.Get()) live.push_back(opener);
    return live;
}

}  // namespace game
