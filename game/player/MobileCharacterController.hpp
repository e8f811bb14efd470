#pragma once

#include <string>

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

// The character's main networked component. The join sets the name its kills and deaths are
// reported under; movement, relays and damage come with their own work.
class MobileCharacterController : public engine::NetworkBehaviour {
public:
    std::string forServerCurrentModelClientNickname;  // server: the recorded nickname
};

}  // namespace game
