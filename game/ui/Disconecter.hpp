#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Leaves the game server from a button.
class Disconecter : public engine::Component {
public:
    void DisconnectFromServer();
};

}  // namespace game
