#pragma once

#include "game/accounts/WorldBackendClient.hpp"

namespace game {

// The backend client a client world's game code reads and writes through, with the player's
// own session.
class BackendAccess : public WorldBackendClient<BackendAccess> {};

}  // namespace game
