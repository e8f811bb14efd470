#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The character's craft menu and queue. So far it holds whether the menu is open on the owner's
// phone, which the look and the jump button respect.
class CraftManager : public engine::Component {
public:
    bool isOpened = false;
};

}  // namespace game
