#pragma once

#include "engine/core/Ref.hpp"
#include "game/containers/ContainerCell.hpp"

namespace game {

class CabinetOpener;

// One cell of the cabinet window.
class CabinetSlot : public ContainerCell {
public:
    // Asks for the cabinet slot at the cell's position in the window.
    void OnClick() override;

    engine::Ref<CabinetOpener> cabinetOpener;
};

}  // namespace game
