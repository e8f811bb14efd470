#include "game/containers/MainOpener.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/containers/AimRay.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/containers/WorldObjectId.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

MainOpener::MainOpener() {
    // A tap each; opening answers the whole list, so a few a second.
    RegisterCommand("CmdCallOpenLoot", &MainOpener::CmdCallOpenLoot,
                    engine::CallBudget::Calls(3, 6));
    RegisterTargetRpc("TargetOpenLootCallback", &MainOpener::TargetOpenLootCallback);
    RegisterCommand("CmdCallCloseLoot", &MainOpener::CmdCallCloseLoot,
                    engine::CallBudget::Calls(3, 6));
    RegisterCommand("CmdRequestToTakeLoot", &MainOpener::CmdRequestToTakeLoot,
                    engine::CallBudget::Calls(8, 16));
}

void MainOpener::Configure(const engine::FieldReader& fields) {
    fields.Read("_reachDistance", _reachDistance);
    fields.Read("openBtn", openBtnPath);
    fields.Read("LootPanel", lootPanelPath);
    fields.Read("_parent", parentPath);
}

void MainOpener::Awake() {
    engine::GameObject& self = GetGameObject();
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    if (!LootPanel && !lootPanelPath.empty()) LootPanel = self.FindChild(lootPanelPath);
    if (engine::GameObject* button = openBtnPath.empty() ? nullptr : self.FindChild(openBtnPath))
        if (!openBtn) openBtn = button->GetComponent<engine::Button>();
    if (!_parent && !parentPath.empty()) _parent = self.FindChild(parentPath);
}

void MainOpener::Update() {
    using L = engine::Layers;
    constexpr L::Mask mask =
        L::DefaultRaycast &
        ~(L::Bit(L::BlockPlan) | L::Bit(L::ItemsPickUpChecker) | L::Bit(L::Terrain) |
          L::Bit(L::Player) | L::Bit(L::BaseConnection) | L::Bit(L::WallConnection) |
          L::Bit(L::CeilingConnection) | L::Bit(L::DoorConnection) | L::Bit(L::StairsConnection));
    const InventoryManager* inventory = inventoryManager.Get();
    const auto* crafts = GetGameObject().GetComponent<CraftManager>();
    const bool screenOpen = (inventory && inventory->isOpened) || (crafts && crafts->isOpened);
    const auto hit =
        screenOpen ? std::nullopt : AimRay(GetWorld(), _mainCamera.Get(), _reachDistance, mask);
    engine::Button* button = openBtn.Get();
    if (!HitsContainer(hit, "Loot")) {
        if (button) button->GetGameObject().SetActive(false);
        return;
    }
    targetLootObject = hit->object;
    if (isInInv || !button) return;
    if (!openBtnOpensLoot) {
        button->onClick.RemoveAllListeners();
        engine::Ref<MainOpener> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OpenLootMenu();
        });
        openBtnOpensLoot = true;
    }
    button->GetGameObject().SetActive(true);
}

bool MainOpener::InReach(const engine::GameObject& object) const {
    return glm::distance(GetTransform().Position(), object.GetTransform().Position()) <=
           _reachDistance + ReachTolerance;
}

GeneralLootScript* MainOpener::BagInReach(std::uint32_t targetId) const {
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(GetWorld()).Find(targetId);
    if (!identity) return nullptr;
    engine::GameObject& object = identity->GetGameObject();
    auto* bag = object.GetComponent<GeneralLootScript>();
    if (!bag || object.IsDestroying() || !InReach(object)) return nullptr;
    return bag;
}

SlotDataList MainOpener::ListOf(const GeneralLootScript& bag) {
    std::vector<std::shared_ptr<SlotData>> list;
    list.reserve(bag.loot.size());
    for (const SlotData& entry : bag.loot) list.push_back(std::make_shared<SlotData>(entry));
    return list;
}

void MainOpener::SyncNewLootInfoToActivePlayers(GeneralLootScript& bag) {
    const SlotDataList list = ListOf(bag);
    for (const auto& viewer : std::vector(bag.activePlayers))
        if (MainOpener* opener = viewer.Get())
            opener->SendTarget(&MainOpener::TargetOpenLootCallback, list);
    bag.CheckForEmptiness();
}

void MainOpener::ReleaseLoot() {
    if (engine::GameObject* object = targetLootObject.Get())
        if (auto* bag = object->GetComponent<GeneralLootScript>())
            std::erase_if(bag->activePlayers, [this](const engine::Ref<MainOpener>& viewer) {
                return !viewer || viewer.Get() == this;
            });
    targetLootObject = {};
}

void MainOpener::CmdCallOpenLoot(std::uint32_t targetId) {
    GeneralLootScript* bag = BagInReach(targetId);
    if (!bag) return;
    if (targetLootObject.Get() != &bag->GetGameObject()) ReleaseLoot();
    targetLootObject = &bag->GetGameObject();
    if (std::ranges::none_of(bag->activePlayers, [this](const engine::Ref<MainOpener>& viewer) {
            return viewer.Get() == this;
        }))
        bag->activePlayers.emplace_back(this);
    SendTarget(&MainOpener::TargetOpenLootCallback, ListOf(*bag));
}

void MainOpener::CmdCallCloseLoot() {
    ReleaseLoot();
}

void MainOpener::CmdRequestToTakeLoot(std::int32_t targetSlotIndex) {
    engine::GameObject* object = targetLootObject.Get();
    auto* bag =
        object && !object->IsDestroying() ? object->GetComponent<GeneralLootScript>() : nullptr;
    InventoryManager* inventory = inventoryManager.Get();
    if (!bag || !inventory || !InReach(*object) || targetSlotIndex < 0 ||
        targetSlotIndex >= static_cast<std::int32_t>(bag->loot.size()))
        return;
    const TakeResult result = TakeSlotIntoInventory(
        *inventory, bag->loot[targetSlotIndex], [bag] { SyncNewLootInfoToActivePlayers(*bag); });
    if (result == TakeResult::Emptied)
        SyncNewLootInfoToActivePlayers(*bag);
    else if (result == TakeResult::RestLeft)
        bag->CheckForEmptiness();
}

void MainOpener::OpenLootMenu() {
    const engine::GameObject* bag = targetLootObject.Get();
    if (const std::uint32_t id = bag ? WorldObjectId(*bag) : 0)
        SendCommand(&MainOpener::CmdCallOpenLoot, id);
}

void MainOpener::CloseLootMenu() {
    SendCommand(&MainOpener::CmdCallCloseLoot);
    if (InventoryManager* inventory = inventoryManager.Get())
        inventory->isOpened = inventory->inLooting = false;
    if (engine::GameObject* panel = LootPanel.Get()) panel->SetActive(false);
    isInInv = false;
}

void MainOpener::EndFillingLootInfo() {
    // A rebuild while a station window is open never opens a second one.
    if (isInInv) return;
    if (engine::GameObject* panel = LootPanel.Get()) panel->SetActive(true);
    isInInv = true;
    if (InventoryManager* inventory = inventoryManager.Get())
        inventory->isOpened = inventory->inLooting = true;
}

void MainOpener::TryToTakeLoot(std::int32_t targetSlotIndex) {
    SendCommand(&MainOpener::CmdRequestToTakeLoot, targetSlotIndex);
}

void MainOpener::TargetOpenLootCallback(const SlotDataList& _loot) {
    engine::World& world = GetWorld();
    if (!_parent) _parent = &world.CreateObject("LootCells", &GetGameObject());
    for (const auto& cell : itemsInLoot)
        if (LootSlot* slot = cell.Get()) world.Destroy(&slot->GetGameObject());
    itemsInLoot.clear();
    const auto entries = _loot.value_or(std::vector<std::shared_ptr<SlotData>>{});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& slot = world.CreateObject("LootSlot", _parent.Get()).AddComponent<LootSlot>();
        itemsInLoot.emplace_back(&slot);
        slot.mainOpener = this;
        slot.slotIndex = static_cast<int>(i);
        const SlotData entry = entries[i] ? *entries[i] : SlotData{};
        const Inventory_Script* item = FindItemDefinition(world, entry.itemId);
        if (entry.itemId == -1 || !item) {
            slot.NullifyLootSlot();
            continue;
        }
        slot.item = item;
        slot.amount = entry.amount;
        slot.durability = entry.itemHealth;
        slot.ammo = entry.ammo;
        slot.activeSkinName = entry.activeSkinName.value_or("");
        slot.SetIcon(slot.activeSkinName.empty() ? item->icon : slot.activeSkinName + "Icon");
        slot.itemAmountText = item->maximumAmount == 1 ? "" : std::to_string(entry.amount);
        slot.itemAmmoText = entry.ammo == -1
                                ? ""
                                : std::to_string(entry.ammo) + "/" + std::to_string(item->capacity);
    }
    EndFillingLootInfo();
}

}  // namespace game
