#pragma once

#include "engine/core/Ref.hpp"
#include "game/containers/StationViewers.hpp"
#include "game/core/SlotData.hpp"

namespace game {

class InventoryManager;
class InventorySlot;
class MainOpener;
class ObjectInfo;

// A research table: one unit of a researchable item and any amount of scrap (the server's copy
// is the truth); a research gives up both to teach the player's account the item's recipe. Its
// viewers see every change; a table destroyed in play spills its two slots.
class ResearchTableScript : public StationViewers {
public:
    // Server: one unit of the stack, or all of its scrap, from the inventory `slot`.
    void AddItem(InventoryManager& inventory, InventorySlot& slot);
    // Server: the research of `opener`'s player, paid with the item and the scrap.
    void BeginResearch(MainOpener& opener);
    void SyncRTInfoToActivePlayers();
    // Server: whether the table is going (its removal begun): its slots are closed then.
    bool BeingDestroyed() const;

    SlotData inputItemSlot, inputScrapSlot;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<ObjectInfo> record;
};

}  // namespace game
