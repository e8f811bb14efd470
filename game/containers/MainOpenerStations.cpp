// What the station opener's furnace, recycler and research table share: the windows' cells and
// buttons, the on/off paint, the cell drawing and the releases.
#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/ContainerWindow.hpp"
#include "game/containers/FurnaceSlot.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

bool MainOpener::Connected() const {
    return OwnerConnection() != engine::kNoConnection;
}

void MainOpener::OnDestroy() {
    // A dead player's character goes: its furnace lock goes with it.
    if (GetWorld().ServerActive()) ReleaseFurnace();
}

void MainOpener::PaintOnOff(engine::Image* image, engine::Text* text, bool isOn) {
    if (image)
        image->color = isOn ? engine::Color{134 / 255.f, 56 / 255.f, 44 / 255.f, 1}
                            : engine::Color{80 / 255.f, 97 / 255.f, 53 / 255.f, 1};
    if (text) text->text = isOn ? "TURN OFF" : "TURN ON";
}

void MainOpener::FillLootSlotFromSlotData(LootSlot& cell, const SlotData& data) {
    const Inventory_Script* item =
        data.itemId == -1 ? nullptr : FindItemDefinition(GetWorld(), data.itemId);
    if (!item) {
        cell.NullifyLootSlot();
        return;
    }
    cell.amount = data.amount;
    cell.durability = data.itemHealth;
    cell.ammo = data.ammo;
    cell.activeSkinName = data.activeSkinName.value_or("");
    cell.SetIcon(cell.activeSkinName.empty() ? item->icon : cell.activeSkinName + "Icon");
    cell.Show(*item);
}

void MainOpener::MakeStationCells() {
    engine::GameObject& self = GetGameObject();
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    engine::Ref<MainOpener> ref(this);
    auto make = [&](const std::string& parentPath, const std::string& key, int index,
                    int columns) -> engine::GameObject* {
        engine::GameObject* parent = self.FindChild(parentPath);
        engine::GameObject* cell =
            parent && !key.empty() ? assets.Instantiate(key, parent) : nullptr;
        if (cell) ContainerWindow::PlaceCell(*cell, index, columns, ContainerWindow::CellPitch);
        return cell;
    };
    auto lootCell = [&](const std::string& parentPath, int index, int columns, int slotIndex) {
        engine::GameObject* cell =
            make(parentPath, stationPaths.stationCellTemplate, index, columns);
        auto* slot = cell ? cell->GetComponent<LootSlot>() : nullptr;
        if (slot) {
            slot->mainOpener = this;
            slot->slotIndex = slotIndex;
        }
        return slot;
    };
    if (itemsInFurnace.empty())
        for (int i = 0; i < InFurnaceScript::CellCount; ++i) {
            engine::GameObject* cell =
                make(stationPaths.furnaceCells, stationPaths.furnaceCellTemplate, i, 3);
            auto* slot = cell ? cell->GetComponent<FurnaceSlot>() : nullptr;
            if (!slot) break;
            slot->index = i;
            slot->mainOpener = this;
            itemsInFurnace.emplace_back(slot);
        }
    if (inputInRecycler.empty())
        for (int i = 0; i < 2 * RecyclerLootScript::SlotCount; ++i) {
            LootSlot* slot =
                lootCell(stationPaths.recyclerCells, i, RecyclerLootScript::SlotCount, i);
            if (!slot) break;
            slot->isRecyclerSlot = true;
            (i < RecyclerLootScript::SlotCount ? inputInRecycler : outputInRecycler)
                .emplace_back(slot);
        }
    if (!inputItem) {
        inputItem = lootCell(stationPaths.researchCells, 0, 2, 0);
        inputScrap = lootCell(stationPaths.researchCells, 1, 2, 1);
        for (LootSlot* slot : {inputItem.Get(), inputScrap.Get()})
            if (slot) slot->isRTSlot = true;
    }
    if (smeltingBG.empty())
        if (engine::GameObject* bars = self.FindChild(stationPaths.smeltingBG))
            for (std::size_t i = 0; i < bars->ChildCount(); ++i)
                if (auto* image = bars->Child(i)->GetComponent<engine::Image>())
                    smeltingBG.emplace_back(image);
    auto bind = [&](const std::string& path, void (MainOpener::*action)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([ref, action] {
                if (ref) (ref.Get()->*action)();
            });
    };
    auto paintOf = [&](const std::string& path, engine::Ref<engine::Image>& image,
                       engine::Ref<engine::Text>& text) {
        engine::GameObject* button = self.FindChild(path);
        if (!button) return;
        image = button->GetComponent<engine::Image>();
        if (engine::GameObject* label = button->Child(0))
            text = label->GetComponent<engine::Text>();
    };
    paintOf(stationPaths.onOffBtn, onOffBtnImage, onOffBtnText);
    paintOf(stationPaths.onOffRecyclerBtn, onOffRecyclerBtnImage, onOffRecyclerBtnText);
    researchCostText = self.FindChildComponent<engine::Text>(stationPaths.researchCostText);
    beginResearchBtn = self.FindChild(stationPaths.beginResearchBtn);
    bind(stationPaths.onOffBtn, &MainOpener::PressFurnaceOnOff);
    bind(stationPaths.onOffRecyclerBtn, &MainOpener::PressRecyclerOnOff);
    bind(stationPaths.beginResearchBtn, &MainOpener::OnBeginResearchButtonClick);
}

void MainOpener::PressFurnaceOnOff() {
    SendCommand(&MainOpener::CmdTryToOnOffFurnace);
}

void MainOpener::PressRecyclerOnOff() {
    SendCommand(&MainOpener::CmdTryToOnOffRecycler);
}

}  // namespace game
