// The repair bench: a window of the phone that offers the owned skins for a tapped item, and the
// server's one command, which applies a skin only once the backend shows the bound account owns
// it for that item.
#include <array>
#include <cctype>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/accounts/CardDetails.hpp"
#include "game/accounts/RecordNumber.hpp"
#include "game/accounts/ServiceBackend.hpp"
#include "game/accounts/SkinIcon.hpp"
#include "game/accounts/SkinListManager.hpp"
#include "game/containers/ContainerLookup.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

namespace {
constexpr std::size_t kMaxSkinNameBytes = 64;

// Skin names become record keys and asset keys: plain names only.
bool IsSkinName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSkinNameBytes) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

// Phone ---------------------------------------------------------------------------------------

void MainOpener::OpenRepairMenu() {
    OpenWindow(RepairBenchPanel.Get(), &InventoryManager::inRepairBench);
}

void MainOpener::CloseRepairMenu() {
    CloseWindow(RepairBenchPanel.Get(), &InventoryManager::inRepairBench);
    if (engine::Image* icon = targetItemIcon.Get()) icon->sprite.clear();
    DestroySkinButtons();
}

void MainOpener::DestroySkinButtons() {
    engine::GameObject* list = ownerSkinsList.Get();
    if (!list) return;
    for (std::size_t i = 0; i < list->ChildCount(); ++i) GetWorld().Destroy(list->Child(i));
}

void MainOpener::ActiveRepairSystem(InventorySlot& slot, int position) {
    const Inventory_Script* item = slot.Item();
    // An item without skins keeps the earlier choice on show.
    if (!item || !item->isSkinable) return;
    if (engine::Image* icon = targetItemIcon.Get()) icon->sprite = slot.iconPicture;
    DestroySkinButtons();
    const SkinListManager* skins = SkinListManager::Instance(GetWorld());
    if (!skins) return;
    for (const nlohmann::json& record : skins->userSkins) {
        const nlohmann::json name = record.value("skinName", nlohmann::json());
        if (RecordNumber(record.value("modelId", nlohmann::json())) == item->id && name.is_string())
            CreateSkinButton(name.get<std::string>(), position);
    }
}

void MainOpener::CreateSkinButton(std::string skinName, int targetSlotIndex) {
    engine::GameObject* button =
        engine::Assets::Of(GetWorld()).Instantiate(skinButtonTemplate, ownerSkinsList.Get());
    if (!button) return;
    if (auto* details = button->GetComponent<CardDetails>()) details->skinName = skinName;
    if (auto* click = button->GetComponent<engine::Button>())
        click->onClick.AddListener([me = engine::Ref<MainOpener>(this), skinName, targetSlotIndex] {
            if (me) me->ApplyNewSkin(skinName, targetSlotIndex);
        });
    if (button->ChildCount() > 0)
        LoadSkinImage(skinName + "Icon", button->Child(0)->GetComponent<engine::Image>());
}

void MainOpener::LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image) {
    game::LoadSkinImage(address, image, "Failed to load skin image: ");
}

void MainOpener::ApplyNewSkin(std::string skinName, int targetSlotIndex) {
    GetWorld().GetLog().Info(skinName + " was applied");
    SendCommand(&MainOpener::ChangeChosenItemSkin, skinName, targetSlotIndex);
}

// Server --------------------------------------------------------------------------------------

bool MainOpener::RepairBenchInReach() const {
    engine::World& world = GetWorld();
    std::array<engine::Collider*, 64> found{};
    const std::size_t count = engine::PhysicsWorld::Of(world).OverlapSphere(
        GetGameObject().GetTransform().Position(), _reachDistance + ContainerLookup::ReachTolerance,
        found, engine::Layers::Bit(engine::Layers::PlacementObject));
    for (std::size_t i = 0; i < count; ++i) {
        const engine::GameObject& object = found[i]->GetGameObject();
        if (object.CompareTag("RepairBench") && !object.IsDestroying() &&
            ContainerLookup::InReach(GetGameObject(), object, _reachDistance))
            return true;
    }
    return false;
}

void MainOpener::ChangeChosenItemSkin(std::string skinName, std::int32_t targetSlotIndex) {
    engine::World& world = GetWorld();
    const auto* sender = GetGameObject().GetComponent<ClientInfo>();
    InventoryManager* inventory = inventoryManager.Get();
    const InventorySlot* slot = inventory ? inventory->SlotAt(targetSlotIndex) : nullptr;
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    backend::BackendClient* records = ServiceBackend::Get(world);
    if (!sender || sender->PlayerId.empty() || !item || !item->isSkinable ||
        !IsSkinName(skinName) || skinReadPending || !records || !RepairBenchInReach())
        return;
    skinReadPending = true;
    records->Get("users/" + sender->PlayerId + "/skins/" + skinName, engine::Ref<MainOpener>(this),
                 [this, skinName, targetSlotIndex,
                  item](const backend::BackendResult<backend::DataSnapshot>& owned) {
                     skinReadPending = false;
                     const nlohmann::json& record = owned.value.value;
                     if (!owned.Ok() || !owned.value.exists || !record.is_object() ||
                         record.value("skinName", nlohmann::json()) != skinName ||
                         RecordNumber(record.value("modelId", nlohmann::json())) != item->id)
                         return;
                     // The slot may have changed while the backend answered.
                     InventoryManager* inventory = inventoryManager.Get();
                     InventorySlot* slot = inventory ? inventory->SlotAt(targetSlotIndex) : nullptr;
                     if (!slot || slot->Item() != item) return;
                     slot->activeSkinName = skinName;
                     inventory->InventoryOneUpdate();
                 });
}

}  // namespace game
