// The storage box window on the shipped character, drawn in a real window under a private Xvfb
// beside the open inventory screen: a 12-slot box shades the twelve cells it lacks, a 24-slot
// box shows all its cells plain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/containers/StorageOpener.hpp"
#include "game/containers/StorageSlot.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/ScreenPixels.hpp"

namespace game {
namespace {

// Pixels in the left half of the screen as light as the shaded cells.
int ShadedPixels(const engine::test::PngImage& image) {
    int light = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width / 2; ++x) {
            const engine::Vec3 p = image.At(x, y);
            if (p.x > 180 && p.y > 180 && p.z > 180) ++light;
        }
    return light;
}

class StorageWindowDrawing : public test::DrawingWorld {};

TEST_F(StorageWindowDrawing, ASmallBoxShadesTheCellsItLacks) {
    engine::GameObject& body = Character();
    Step();
    StorageOpener& opener = *body.GetComponent<StorageOpener>();
    std::vector<int> light;
    for (const char* key : {"Deploy_WoodenBox", "Deploy_LargeWoodenBox"}) {
        engine::GameObject& box = *assets.Instantiate(key);
        box.AddComponent<MyNetworkIdentity>().netId = 7;
        opener.targetCabinet = &box;
        std::vector<SlotData> slots;
        const int capacity = std::string(key) == "Deploy_WoodenBox" ? 12 : 24;
        for (int i = 0; i < capacity; ++i) {
            SlotData& slot = slots.emplace_back();
            slot.Reset();
            slot.slotIndex = i;
            if (i < 2) {
                slot.itemId = 0;
                slot.amount = 100 * (i + 1);
            }
        }
        opener.TargetSendFullInCabinetInfo(7, SlotDataList(slots));
        ASSERT_TRUE(opener.isInInv && body.GetComponent<InventoryManager>()->isOpened);
        world.Step(1.0 / 30);
        const engine::test::PngImage image = Shot(std::string(key) + "_window.png");
        light.push_back(ShadedPixels(image));
        // The two filled cells show their item's picture and amount.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& cell = opener.itemsInCabinet[i]->GetGameObject();
            const engine::Rect icon =
                engine::test::WindowRect(*cell.FindChild("Icon"), image.height);
            EXPECT_GT(engine::test::CountPixels(image, icon, engine::test::Pictured),
                      int(icon.width * icon.height) / 12)
                << key << " cell " << i;
            const engine::Rect amount =
                engine::test::WindowRect(*cell.FindChild("Amount"), image.height);
            EXPECT_GT(engine::test::CountPixels(image, amount, engine::test::Light), 8)
                << key << " cell " << i;
        }
        opener.CloseStorage();
        world.Destroy(&box);
        world.Step(1.0 / 30);
    }
    // Twelve shaded cells of 80 x 80 canvas units, at least half their size on this screen.
    EXPECT_GT(light[0], 12 * 40 * 40);
    EXPECT_LT(light[1], light[0] / 10);
}

}  // namespace
}  // namespace game
