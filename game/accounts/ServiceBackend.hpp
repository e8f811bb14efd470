#pragma once

namespace backend {
class BackendClient;
}
namespace engine {
class World;
}

namespace game {

// The game server's way to read account records (the owned skins) with the backend's
// read-only service credential. The server program owns the client and hands it over here;
// null when the server runs without the credential, and then no such read is made.
class ServiceBackend {
public:
    static void Use(engine::World& world, backend::BackendClient* client);
    static backend::BackendClient* Get(engine::World& world);

private:
    backend::BackendClient* client = nullptr;
};

}  // namespace game
