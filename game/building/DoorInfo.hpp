#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/building/MaterialType.hpp"

namespace game {

// A door's state: its material, whether it is open, and its code lock.
class DoorInfo : public engine::Component {
public:
    // Authored fields: "currentMaterial" ("None", "Wood", "Metal"), "haveCodeLock", "open".
    void Configure(const engine::FieldReader& fields) override;

    MaterialType currentMaterial = MaterialType::None;
    // Server: the door is open. Client: the door's "IsOpened" animation flag.
    bool open = false;
    bool haveCodeLock = false;
    std::vector<std::string> introducedPlayers;  // accounts that entered the code, installer first
    std::array<std::int32_t, 4> currentCode{0, 0, 0, 0};
    std::string codeLockOwner;  // the installer's account; "" none
};

}  // namespace game
