#pragma once

#include <string_view>

namespace engine {

class World;

// Guards of server-only and client-only operations. Each logs the game's standard line and
// answers false when the role is not active:
//   [Server] function 'void Clock::Tick()' called when server was not active
class RoleGuard {
public:
    static bool Server(World& world, std::string_view signature);
    static bool Client(World& world, std::string_view signature);
};

}  // namespace engine
