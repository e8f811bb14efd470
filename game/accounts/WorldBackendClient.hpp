#pragma once

#include "engine/core/World.hpp"

namespace backend {
class BackendClient;
}

namespace game {

// One backend client a world's game code reads and writes through, per `Role` (each role has
// its own credential, so the roles are distinct types). The program owns the client (it must go
// before its world) and hands it over here; null until then.
template <class Role>
class WorldBackendClient {
public:
    static void Use(engine::World& world, backend::BackendClient* client) {
        world.Statics<Role>().client = client;
    }
    static backend::BackendClient* Get(engine::World& world) {
        return world.Statics<Role>().client;
    }

private:
    backend::BackendClient* client = nullptr;
};

}  // namespace game
