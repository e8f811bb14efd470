#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/items/inventory/ServerQueueSlot.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CraftQueueItemDetails;
class FillCraftItemDetails;
class InventoryManager;
class InventorySync;
struct CraftInventory_Script;

// The character's craft queue and research list. On the server: the five queue positions,
// advanced once a second while the inventory has an empty ordinary slot, and the checks of
// every craft request. On the owner's phone: the craft menu and the last queue and research
// list the server sent.
class CraftManager : public engine::NetworkBehaviour {
public:
    static constexpr int QueueSize = 5;
    static constexpr int MaxCraftsPerRequest = 1000;  // the menu's plus button reaches 1000
    static constexpr int MaxQueued = 9999;            // crafts one position holds

    CraftManager();
    void Configure(const engine::FieldReader& fields) override;

    bool isOpened = false;
    // The level of the workbench whose zone the owner's character is in; 0 outside every one.
    int currentWBlevel = 0;
    std::vector<int> idList;
    std::array<ServerQueueSlot, QueueSize> craftQueue;
    bool isCrafting = false;
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<InventorySync> inventorySync;

    // The menu (owner's phone): the recipes it offers, its five queue widgets, the recipe
    // whose details are shown and the details panel's parts.
    std::vector<const CraftInventory_Script*> allCrafts;
    std::vector<engine::Ref<CraftQueueItemDetails>> craftQueueSlots;
    engine::Ref<FillCraftItemDetails> currentCraftItem;
    engine::Ref<engine::GameObject> craftBtn, cancelBtn;
    engine::Ref<engine::GameObject> craftItemsPanel, craftInfoPanel, WBLevelRequiredPanel;
    std::string craftItemButtonTemplate;
    engine::Ref<engine::Text> craftItemName, craftItemDescription, craftItemDuration;
    engine::Ref<engine::Image> craftItemImage;

    // The menu's panels and the HUD objects that the craft menu and the inventory screen hide
    // and show, bound from the character's canvas on the owner's phone.
    engine::Ref<engine::GameObject> UI_Panel, craftingPanel, craftItemDetailsPanel;
    engine::Ref<engine::GameObject> crosshair, quickSlotPanel, JumpButton, HitButton;
    engine::Ref<engine::GameObject> BuildButton, OpenBuildButton, CloseBuildButton, BuildPanel;
    engine::Ref<engine::GameObject> InvButton, CraftMenuButton, Indicators, MiniMapPanel;

    // Server: queues crafts whose resources were taken, topping up positions of the same
    // recipe, and starts the queue's routine.
    void ServerAddNewCraft(int craftItemId, int craftItemsAmount);
    // Server: a craft request of the owner; dropped unless the recipe exists, the amount is
    // 1 to 1000, the recipe is known, the workbench level is reached, the inventory holds the
    // resources and the queue has room. Then the resources are taken and the crafts queued.
    void RequestToAddCraftItem(int craftItemId, int craftItemsAmount);
    // Server: cancels a queue position and gives back its resources.
    void RequestToRemoveCraftItem(int queueSlotIndex);
    // Server: the recipe is researched by the character's account.
    void AddID(int id);
    bool HasID(int id) const;
    void AddIDFile(int id);
    // Server: the account's recipe is known by default or researched.
    bool Knows(const CraftInventory_Script& recipe);
    // Server: whether the owner's phone on `phone` lacks queue position `position` as it is
    // now, in the fields the phone copies (recipe and amount; for position 0 also the time).
    // A phone on another connection than the last one holds none.
    bool PhoneLacks(int position, engine::ConnectionId phone);
    // Server: the phone on `phone` was sent position `position` as it is now.
    void SentToPhone(int position, engine::ConnectionId phone);

    // Phone: the menu (bound to its buttons). The tabs load the recipes of their category.
    void OpenCraftMenu();
    void CloseCraftMenu();
    void LoadCraftItems(const std::string& craftType);
    // Refreshes the details of the recipe shown.
    void FillItemDetailsHelper();
    void SetTargetLevel(int newLevel) { currentWBlevel = newLevel; }
    // Phone: asks the server for the research list (once the local character is set).
    void RequestIDList() { SendCommand(&CraftManager::CmdRequestIDList); }

    // Remote calls, argument order = wire order.
    void CmdRequestIDList();
    void TargetReceiveIDList(const IntArray& ids);
    void TargetAddedNewId(std::int32_t id);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void BindMenu();
    void BindHud();
    void DrawQueue();

    engine::Routine QueueProcess();
    void MoveUp();
    void FinishCraft(const CraftInventory_Script& recipe);
    const CraftInventory_Script* Recipe(int id) const;
    std::string Account() const;
    int WorkbenchLevel() const;
    void ShowMenu(bool open);
    void SwitchBlockPlacement();

    // What the owner's phone was sent of each position, on which connection: the open menu
    // asks many times a second, and most answers would repeat what the phone holds.
    std::array<ServerQueueSlot, QueueSize> phoneQueue;
    std::array<bool, QueueSize> phoneHolds{};
    engine::ConnectionId phoneConnection = engine::kNoConnection;

    // Child paths of the character, by field name, from the template.
    std::map<std::string, std::string, std::less<>> paths;
    std::vector<std::string> queueSlotPaths;
    std::string menuCanvas;                  // where the menu's templates are put
    std::vector<std::string> menuTemplates;  // the menu's panels and its HUD button
};

}  // namespace game
