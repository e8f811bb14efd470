#pragma once

#include "engine/core/Ref.hpp"
#include "game/containers/ContainerCell.hpp"

namespace game {

class StorageOpener;

// One cell of the storage box window.
class StorageSlot : public ContainerCell {
public:
    // Asks for the box slot at the cell's position in the window.
    void OnClick() override;

    engine::Ref<StorageOpener> storageOpener;
};

}  // namespace game
