#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/SlotData.hpp"

namespace game {

// A cabinet's storage. On the server its slots are numbered 0, 1, 2 ... and start empty; when
// the cabinet is destroyed, whatever it holds spills into a loot bag.
class InCabinetScript : public engine::Component {
public:
    // Authored field: "capacity", the number of slots.
    void Configure(const engine::FieldReader& fields) override;

    std::vector<SlotData> cabinetStorageList;
    // Set when the cabinet's removal begins (ObjectInfo.DestroyObject); takes are refused from
    // then on.
    bool willBeDestroy = false;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
