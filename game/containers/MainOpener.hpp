#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class Button;
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class GeneralLootScript;
class InventoryManager;
class LootSlot;

// The character's opener of station containers; here its loot bag part. On the server it
// remembers the bag this player has open (`targetLootObject`) and hands out its entries; on the
// owner's phone, where it is switched on at the end of loading, it aims at bags every frame and
// draws the bag window from the server's list.
class MainOpener : public engine::NetworkBehaviour {
public:
    // Open and take reach: `_reachDistance` plus this (latency; the aim meets the bag's side).
    static constexpr float ReachTolerance = 3;

    MainOpener();
    void Configure(const engine::FieldReader& fields) override;

    // Phone.
    void OpenLootMenu();
    void CloseLootMenu();
    void EndFillingLootInfo();
    void TryToTakeLoot(std::int32_t targetSlotIndex);

    // Server: the bag's list to every viewer that still exists, then its emptiness test.
    static void SyncNewLootInfoToActivePlayers(GeneralLootScript& bag);
    // Server: the disconnect's release: out of the open bag's viewers, no bag open.
    void ReleaseLoot();

    void CmdCallOpenLoot(std::uint32_t targetId);
    void TargetOpenLootCallback(const SlotDataList& _loot);
    void CmdCallCloseLoot();
    void CmdRequestToTakeLoot(std::int32_t targetSlotIndex);

    engine::Ref<engine::Camera> _mainCamera;    // the main camera when unset
    engine::Ref<engine::Button> openBtn;        // the stations' open button
    engine::Ref<engine::GameObject> LootPanel;  // the bag window
    engine::Ref<engine::GameObject> _parent;    // holds the window's cells
    std::string slotTemplate;                   // asset key of one cell
    std::vector<engine::Ref<LootSlot>> itemsInLoot;
    engine::Ref<InventoryManager> inventoryManager;
    // Phone: the bag last aimed at; server: the bag this player has open.
    engine::Ref<engine::GameObject> targetLootObject;
    float _reachDistance = 6;
    bool isInInv = false;

protected:
    void Awake() override;
    void Update() override;

private:
    // Server: the bag named by `targetId` when it is a live bag within reach; else null.
    GeneralLootScript* BagInReach(std::uint32_t targetId) const;
    bool InReach(const engine::GameObject& object) const;
    static SlotDataList ListOf(const GeneralLootScript& bag);

    // Phone: the open button's action is the loot bag's.
    bool openBtnOpensLoot = false;
    std::string openBtnPath, lootPanelPath, parentPath;
};

}  // namespace game
