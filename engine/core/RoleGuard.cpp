/*
 * Answers whether the world holds the server or client role, and logs a warning with the given
 * signature when it does not. The guards stop nothing themselves: the caller has to act on false.
 */
#include "engine/core/RoleGuard.hpp"

#include <string>

#include "engine/core/World.hpp"

namespace engine {

bool RoleGuard::Server(World& world, std::string_view signature) {
    if (world.ServerActive()) return true;
    world.GetLog().Warning("[Server] function '" + std::string(signature) +
                           "' called when server was not active");
    return false;
}

bool RoleGuard::Client(World& world, std::string_view signature) {
    if (world.ClientActive()) return true;
    world.GetLog().Warning("[Client] function '" + std::string(signature) +
                           "' called when client was not active");
    return false;
}

}  // namespace engine
