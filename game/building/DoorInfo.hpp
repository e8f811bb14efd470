#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A door's state. For now what world streaming sends and shows; materials, codes and the
// lock's owner arrive with doors and code locks.
class DoorInfo : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    bool haveCodeLock = false;
    // Server: the door is open. Client: the door's "IsOpened" animation flag.
    bool open = false;
};

}  // namespace game
