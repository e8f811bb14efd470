#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class MainOpener;

// Server: the players who have a station open (loot bag, recycler, research table), whose
// `MainOpener` every change is pushed to. Each opener is held once; a pushed list passes over
// openers that are gone (a dead player's stays in the list).
class StationViewers : public engine::Component {
public:
    void AddViewer(MainOpener& opener);
    // Takes out `opener` and every entry that is gone.
    void RemoveViewer(const MainOpener& opener);
    // The openers that still exist, in the order they opened.
    std::vector<MainOpener*> LiveViewers() const;

    std::vector<engine::Ref<MainOpener>> activePlayers;
};

}  // namespace game
