#pragma once

#include "game/accounts/WorldBackendClient.hpp"

namespace game {

// The game server's way to read account records (the owned skins) with the backend's
// read-only service credential; null when the server runs without the credential, and then no
// such read is made.
class ServiceBackend : public WorldBackendClient<ServiceBackend> {};

}  // namespace game
