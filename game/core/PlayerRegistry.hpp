#pragma once

#include <vector>

namespace engine {
class World;
}

namespace game {

class PlayerManager;

// The server's player objects, in the order they were added; one list per world. Each player
// object adds itself when it wakes and removes itself when it is destroyed, so an entry is
// always a live object.
class PlayerRegistry {
public:
    static void RegisterPlayer(engine::World& world, PlayerManager* player);
    // Removes the first occurrence; nothing when absent.
    static void UnregisterPlayer(engine::World& world, PlayerManager* player);
    static std::vector<PlayerManager*>& GetPlayers(engine::World& world);

private:
    struct Players {
        std::vector<PlayerManager*> players;
    };
};

}  // namespace game
