#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {
class World;
}

namespace game {

// The phone's loopback listener that the provider's page redirects to at the end of a sign-in:
// GET /callback?... hands its query to `arrived` on the world's main loop and tells the browser
// to go back to the game. Only 127.0.0.1 listens.
class LoopbackRedirect {
public:
    using Arrived = std::function<void(const std::map<std::string, std::string>& query)>;

    LoopbackRedirect(engine::World& world, Arrived arrived);
    ~LoopbackRedirect();

    // Listens on a free port; answers the redirect address, empty when it cannot listen.
    std::string Start();

private:
    engine::World& world;
    Arrived arrived;
    // Outlives this object inside posted tasks; they do nothing once it is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    httplib::Server server;
    std::thread serving;
};

}  // namespace game
