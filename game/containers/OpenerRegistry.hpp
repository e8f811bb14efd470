#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/World.hpp"

namespace game {

// Server: the live openers of one kind on the players' characters, one list per world, so that a
// container's change is offered to every player without a search of the world. An opener adds
// itself when it wakes on the server and removes itself when it goes.
template <class Opener>
class OpenerRegistry {
public:
    static void Add(engine::World& world, Opener& opener) {
        world.Statics<List>().openers.push_back(&opener);
    }
    static void Remove(engine::World& world, Opener& opener) {
        std::erase(world.Statics<List>().openers, &opener);
    }
    static const std::vector<Opener*>& All(engine::World& world) {
        return world.Statics<List>().openers;
    }

private:
    struct List {
        std::vector<Opener*> openers;
    };
};

}  // namespace game
