#pragma once

namespace backend {
class BackendClient;
}
namespace engine {
class World;
}

namespace game {

// The backend client a client world's game code reads and writes through. The program owns
// the client (it must go before its world) and hands it over here; null until then.
class BackendAccess {
public:
    static void Use(engine::World& world, backend::BackendClient* client);
    static backend::BackendClient* Get(engine::World& world);

private:
    backend::BackendClient* client = nullptr;
};

}  // namespace game
