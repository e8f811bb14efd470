// Taps on the owner's hot bar, on the shipped character: what the hand shows on the phone and
// on the server, what stays selected, the bandage and the placement preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {
namespace {

// Hot bar: 0 hatchet, 1 apple, 2 bandage, 3 wooden box, 4 rock.
struct HotBarTest : ::testing::Test {
    NodeCluster nodes{1, {}};

    // The owner's copy, on which the taps are made. Server() below gives the server's copy of the
    // same character, which learns of them only through the network.
    QuickslotInventory& Phone() { return *nodes.Body(0)->GetComponent<QuickslotInventory>(); }
    QuickslotInventory& Server() {
        return *nodes.ServerBody(0)->GetComponent<QuickslotInventory>();
    }
    // Undoes whatever the former case left behind, so the rows of the table do not depend on their
    // order. The items are filled on the server first and pushed, then the phone's selection, hand
    // and preview are cleared.
    void Reset() {
        InventoryManager& inventory = *nodes.ServerBody(0)->GetComponent<InventoryManager>();
        for (const auto& slot : inventory.slots) slot->Clear();
        const char* names[] = {"Stone Hatchet", "Apple", "Bandage", "Wooden Box", "Rock"};
        for (int i = 0; i < 5; ++i) {
            const Inventory_Script* item = FindItemDefinition(nodes.Server(), names[i]);
            // The item is dereferenced for its starting durability, so each of the five names must
            // exist in the item table.
            inventory.SlotAt(i)->Fill(item, 1, item->startDurability, "", -1);
        }
        inventory.InventoryOneUpdate();
        nodes.Cluster().Advance(0.2);
        QuickslotInventory& phone = Phone();
        // The selection is dropped below without a tap, so the highlight of the slots is put back
        // by hand. The test compares sprite and colour of each slot.
        for (int i = 0; i < phone.HotBarSize(); ++i) {
            phone.HotBarSlot(i)->imageSprite.clear();
            phone.HotBarSlot(i)->imageColor = QuickslotInventory::UnselectedColor;
        }
        // Clearing the slot first makes CheckItemInHand choose the empty hand and pass that on to
        // the server.
        phone.currentSlot = nullptr;
        phone.CheckItemInHand();
        phone.HidePlacingObject();
        nodes.Body(0)->GetComponent<InventoryManager>()->isOpened = false;
        // The two seconds give a bandage animation from the former case time to end, since the
        // rows after it expect none to be playing.
        nodes.Cluster().Advance(2);
    }
    // Gives an empty string when there is no model for the active index, so a mismatch shows up as
    // a failed comparison and not as a crash.
    std::string Shown(QuickslotInventory& hotBar) {
        const engine::GameObject* model = hotBar.HandModel(hotBar.ActiveModelIndex());
        return model ? model->Name() : "";
    }
};

}  // namespace

TEST_F(HotBarTest, TapsSelectWhatTheHandShows) {
    struct Case {
        const char* what;
        std::vector<int> taps;
        bool inventoryOpen;
        const char* hand;  // on the phone and on the server
        int selected;      // -1: none
        bool bandage;      // the bandage animation plays
        bool preview;      // the placement preview is shown
    };
    // A second tap puts a tool or a placeable item away, and a third takes the tool out again,
    // while food stays selected. Items without a hand model leave the fist showing even when their
    // slot is selected.
    const Case cases[] = {
        {"a tool", {0}, false, "StoneHatchet", 0, false, false},
        {"the tool tapped twice", {0, 0}, false, "Fist", -1, false, false},
        {"and a third time", {0, 0, 0}, false, "StoneHatchet", 0, false, false},
        {"food tapped twice stays", {1, 1}, false, "Fist", 1, false, false},
        {"another slot", {0, 4}, false, "Rock", 4, false, false},
        {"with the inventory open", {0}, true, "Fist", -1, false, false},
        {"the bandage", {2}, false, "Fist", 2, true, false},
        {"a placeable item", {3}, false, "Fist", 3, false, true},
        {"a placeable item put away", {3, 3}, false, "Fist", -1, false, false},
        {"then anything else", {3, 4}, false, "Rock", 4, false, false},
    };
    for (const Case& c : cases) {
        Reset();
        QuickslotInventory& phone = Phone();
        // Set after Reset, which closes the inventory again. While it is open a tap must select
        // nothing.
        nodes.Body(0)->GetComponent<InventoryManager>()->isOpened = c.inventoryOpen;
        for (int tap : c.taps) {
            phone.ClickAndSelectSlot(tap);
            // Each tap gets 0.3 s to reach the server before the next one, so the server's hand is
            // compared after the last tap has arrived.
            nodes.Cluster().Advance(0.3);
        }
        EXPECT_EQ(Shown(phone), c.hand) << c.what;
        EXPECT_EQ(Shown(Server()), c.hand) << c.what;
        EXPECT_EQ(phone.currentSlot.Get(), c.selected < 0 ? nullptr : phone.HotBarSlot(c.selected))
            << c.what;
        for (int i = 0; i < phone.HotBarSize(); ++i) {
            const InventorySlot& slot = *phone.HotBarSlot(i);
            // With -1 as the expected slot no index matches, so the loop then demands that the
            // whole bar is unlit. Otherwise exactly one slot may be lit.
            const bool lit = i == c.selected;
            EXPECT_EQ(slot.imageSprite, lit ? phone.selectedSprite : "") << c.what << " slot " << i;
            EXPECT_EQ(slot.imageColor,
                      lit ? QuickslotInventory::SelectedColor : QuickslotInventory::UnselectedColor)
                << c.what << " slot " << i;
        }
        EXPECT_EQ(phone.anim->IsInState("UseBandage", 1), c.bandage) << c.what;
        // A template name that is not empty counts as a preview being shown. In the row that taps
        // 3 and then 4, taking the rock must also clear it.
        EXPECT_EQ(!phone.objectToPlaceTemplate.empty(), c.preview) << c.what;
    }
}

}  // namespace game::test
