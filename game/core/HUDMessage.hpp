#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/World.hpp"

namespace game {

// The short on-screen notices of one world, in their first form: the texts asked for are kept
// (the latest ones) and written to the log; the drawn, fading boxes come with the notice screen.
class HUDMessage {
public:
    static constexpr std::size_t KeptMessages = 64;

    static void ShowMessage(engine::World& world, std::string_view message) {
        auto& shown = world.Statics<Shown>().messages;
        shown.emplace_back(message);
        if (shown.size() > KeptMessages) shown.pop_front();
        world.GetLog().Info("HUD message: " + std::string(message));
    }
    // The latest texts shown in this world, oldest first.
    static const std::deque<std::string>& Messages(engine::World& world) {
        return world.Statics<Shown>().messages;
    }

private:
    struct Shown {
        std::deque<std::string> messages;
    };
};

}  // namespace game
