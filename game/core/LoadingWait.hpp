#pragma once

#include "game/core/InterfaceSlot.hpp"

namespace game {

// Client: the small wait indicator of the loading panel, for the character's components; the
// loading panel provides it.
class LoadingWait : public InterfaceSlot<LoadingWait> {
public:
    virtual ~LoadingWait() = default;
    virtual void ShowLoadingWait(bool shown) = 0;
};

}  // namespace game
