#pragma once

#include "engine/core/Ref.hpp"
#include "game/containers/ContainerCell.hpp"

namespace game {

class GraveOpener;

// One cell of the grave window.
class GraveSlot : public ContainerCell {
public:
    // Asks for the grave slot at the cell's position in the window.
    void OnClick() override;

    engine::Ref<GraveOpener> graveOpener;
};

}  // namespace game
