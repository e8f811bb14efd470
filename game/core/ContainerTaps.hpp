#pragma once

#include "game/core/InterfaceSlot.hpp"

namespace engine {
class GameObject;
}

namespace game {

// What a press on an inventory slot does while a container window is open beside the
// inventory screen. The container openers sit above the inventory, so the screen reaches them
// through this; the owner's phone installs one per world. Positions are places in the
// inventory's slot list; `slotIndex` is the slot's own number.
class ContainerTaps : public InterfaceSlot<ContainerTaps> {
public:
    virtual ~ContainerTaps() = default;
    virtual void PutIntoStorage(int position) = 0;    // StorageOpener.IntermediaryAddItemInCabinet
    virtual void PutIntoCabinet(int position) = 0;    // CabinetOpener.IntermediaryAddItemInCabinet
    virtual void Repair(int position) = 0;            // MainOpener.ActiveRepairSystem
    virtual void PutIntoRecycler(int slotIndex) = 0;  // MainOpener.CmdCallPutResourceInRecycler
    virtual void PutIntoResearchTable(int slotIndex) = 0;  // MainOpener.CmdCallPutItemInRT
    virtual void PutResourceIntoFurnace(int position, int furnaceSlot) = 0;  // CmdCallPutResource
    // The index of the furnace window's cell at or above `underFinger`; -1 for none.
    virtual int FurnaceCellUnder(const engine::GameObject* underFinger) const = 0;
};

}  // namespace game
