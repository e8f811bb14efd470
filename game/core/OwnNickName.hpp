#pragma once

#include <string>

#include "game/core/InterfaceSlot.hpp"

namespace game {

// Client: the signed-in player's own nickname, for the character's components; the loading
// panel, which keeps it for the whole run, provides it.
class OwnNickName : public InterfaceSlot<OwnNickName> {
public:
    virtual ~OwnNickName() = default;
    virtual const std::string& MyNickName() const = 0;
};

}  // namespace game
