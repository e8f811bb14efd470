#pragma once

#include <vector>

namespace engine {
class World;
}

namespace game {

class BuildingAreaScript;

// The server's live cabinets, one list per world, in the order they woke. Each cabinet adds
// itself when it wakes on the server and removes itself when it goes.
class CabinetRegistry {
public:
    // Appends; does not test for duplicates.
    static void RegisterCabinet(engine::World& world, BuildingAreaScript* cabinet);
    // Removes the first occurrence; nothing when absent.
    static void UnregisterCabinet(engine::World& world, BuildingAreaScript* cabinet);
    static std::vector<BuildingAreaScript*>& GetCabinets(engine::World& world);

private:
    struct Cabinets {
        std::vector<BuildingAreaScript*> cabinets;
    };
};

}  // namespace game
