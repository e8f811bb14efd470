#pragma once

#include <vector>

namespace engine {
class World;
}

namespace game {

class InStorageScript;

// The server's live storage boxes, one list per world. Each box adds itself when it wakes on the
// server and removes itself when it goes; nothing reads the list yet.
class StorageRegistry {
public:
    // Appends; does not test for duplicates.
    static void RegisterStorage(engine::World& world, InStorageScript* box);
    // Removes the first occurrence; nothing when absent.
    static void UnregisterStorage(engine::World& world, InStorageScript* box);
    static std::vector<InStorageScript*>& GetStorages(engine::World& world);

private:
    struct Storages {
        std::vector<InStorageScript*> storages;
    };
};

}  // namespace game
