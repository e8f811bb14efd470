// The cabinet's windows on the shipped character, drawn in a real window under a private Xvfb:
// the owner's cabinet window with its upkeep rows and time line and the owner's list
// buttons, then the authorise window listing the team.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/present/ui/Text.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/CabinetSlot.hpp"
#include "game/core/MemberInfo.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/ScreenPixels.hpp"

namespace game {
namespace {

using engine::test::Light;
using engine::test::Pictured;
using engine::test::PngImage;

class CabinetWindowDrawing : public test::DrawingWorld {};

TEST_F(CabinetWindowDrawing, TheOwnersWindowShowsUpkeepAndListButtonsAndTheAuthoriseWindowTheTeam) {
    engine::GameObject& body = Character();
    CabinetOpener& opener = *body.GetComponent<CabinetOpener>();
    world.Step(1.0 / 30);
    engine::GameObject& cabinet = *assets.Instantiate("Deploy_Cabinet");
    cabinet.AddComponent<MyNetworkIdentity>().netId = 9;
    opener.targetCabinet = &cabinet;
    // Upkeep first, as the server sends it: wood and stone to pay, stone short.
    opener.TargetSendMaintenanceTime(30, 20, 0, 300, 10, 0);
    std::vector<SlotData> slots(12);
    for (int i = 0; i < 12; ++i) {
        slots[i].Reset();
        slots[i].slotIndex = i;
    }
    slots[0].itemId = 0;  // Wood
    slots[0].amount = 300;
    opener.TargetSendFullInCabinetInfo(9, SlotDataList(slots), true);
    world.Step(1.0 / 30);
    ASSERT_EQ(opener.itemsInCabinet.size(), 12u);
    EXPECT_EQ(opener.itemsInCabinet[0]->amount, 300);
    PngImage image = Shot("cabinet_window.png");
    ASSERT_GT(image.height, 0);

    ASSERT_TRUE(opener.cabinetMenu->ActiveInHierarchy());
    for (engine::GameObject* button : {opener.AddPermBtn.Get(), opener.ClearBtn.Get()}) {
        ASSERT_TRUE(button && button->ActiveInHierarchy());
        EXPECT_GT(In(image, *button, Light), 20) << button->Name();  // its label
    }
    // The time line, and one row per material to pay: its picture and its cost.
    EXPECT_NE(opener.buildingMaintenanceTime->text, "");
    EXPECT_GT(In(image, opener.buildingMaintenanceTime->GetGameObject(),
                 [](const engine::Vec3& p) { return p.x > 150; }),
              40);
    const auto& rows = opener.BuildingMaintenanceCostsPanel->GetTransform().Children();
    ASSERT_EQ(rows.size(), 2u);
    for (engine::GameObject* row : rows) {
        EXPECT_GT(In(image, *row->Child(0), Pictured), 200) << row->Name();
        EXPECT_GT(In(image, *row->Child(1), [](const engine::Vec3& p) { return p.x > 150; }), 20);
    }
    EXPECT_FALSE(world.GetLog().Contains("not found")) << "a picture is missing";

    // The authorise window: one button per team member, each with the member's name.
    MemberInfoList members = std::vector<std::shared_ptr<MemberInfo>>{};
    for (const char* name : {"Alder", "Birch"}) {
        auto member = std::make_shared<MemberInfo>();
        member->AccountId = std::string("account-") + name;
        member->NickName = std::string(name);
        members->push_back(member);
    }
    opener.TargetOpenPermissionsSettings(members);
    world.Step(1.0 / 30);
    image = Shot("authorise_window.png");
    ASSERT_TRUE(opener.permissionMenu->ActiveInHierarchy());
    const auto& buttons = opener.contentParent->GetTransform().Children();
    ASSERT_EQ(buttons.size(), 2u);
    for (engine::GameObject* button : buttons)
        EXPECT_GT(In(image, *button, Light), 30) << button->Child(0)->Name();
}

}  // namespace
}  // namespace game
