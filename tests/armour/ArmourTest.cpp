// Worn clothes end to end: the owner's equipment slots dress the character on every phone, the
// other phones set the protection of its body parts, a phone that comes later asks once, and
// the server's melee bound counts only the armour the attacker's phone was told of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "tests/explosives/ThrowSite.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;
constexpr std::size_t A = ThrowSite::A, B = ThrowSite::B, C = ThrowSite::C;
constexpr int HeadSlot = 30, BodyArmorSlot = 31;

// Phone `phone`'s copy of player `of`'s character.
engine::GameObject& CopyOf(ThrowSite& site, std::size_t phone, std::size_t of) {
    const std::uint32_t id = site.Nodes().BodyId(of);
    return engine::NetworkClient::Of(site.Phone(phone)).Find(id)->GetGameObject();
}

// The armour of each of the copy's hit boxes of that part.
std::vector<float> Armour(engine::GameObject& copy, BodyType part) {
    std::vector<float> armour;
    for (const HitBox* box : copy.GetComponentsInChildren<HitBox>(true))
        if (box->bodyType == part) armour.push_back(box->ArmorCoefficient);
    return armour;
}

std::size_t Worn(engine::GameObject& copy) {
    return copy.GetComponent<ClothAdder>()->_equippedClothes.size();
}

void LetPhoneSeeItsCharacter(ThrowSite& site, std::size_t phone) {
    auto& chunks = site.Phone(phone).CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
    chunks.character = site.Nodes().Body(phone);
}

}  // namespace

TEST(Armour, AHelmetProtectsTheHeadOnOtherPhonesUntilItsSlotLetsGo) {
    ThrowSite site;
    site.Give(HeadSlot, "Metal Facemask", 1);
    for (std::size_t phone : {B, C}) {
        engine::GameObject& a = CopyOf(site, phone, A);
        EXPECT_EQ(Armour(a, BodyType::Head), std::vector<float>{0.6f}) << phone;
        EXPECT_EQ(Armour(a, BodyType::Body), std::vector<float>{1}) << phone;
        ASSERT_EQ(Worn(a), 1u) << phone;
        // Its piece sits on the body's head, which the animation moves.
        const engine::GameObject* head = a.FindChild("Model/Body/Head");
        ASSERT_TRUE(head);
        EXPECT_TRUE(head->FindChild("Head")) << phone;
        EXPECT_TRUE(site.Phone(phone).GetLog().Contains("Head selected."));
    }
    EXPECT_EQ(Armour(CopyOf(site, A, A), BodyType::Head), std::vector<float>{1});
    EXPECT_EQ(Worn(CopyOf(site, A, A)), 1u);
    EXPECT_TRUE(site.Server().FindObjectsOfType<HitBox>(true).empty());
    EXPECT_EQ(Worn(*site.Nodes().ServerBody(A)), 1u);

    // The server empties the slot by a path of its own: every copy undresses.
    site.ServerInventory().SlotAt(HeadSlot)->Clear();
    site.ServerInventory().InventoryOneUpdate();
    site.Run(0.5);
    EXPECT_EQ(Worn(*site.Nodes().ServerBody(A)), 0u);
    for (std::size_t phone : {A, B, C}) {
        engine::GameObject& a = CopyOf(site, phone, A);
        EXPECT_EQ(Worn(a), 0u) << phone;
        EXPECT_EQ(Armour(a, BodyType::Head), std::vector<float>{1}) << phone;
        EXPECT_FALSE(a.FindChild("Model/Body/Head/Head")) << phone;
        EXPECT_FALSE(site.Phone(phone).FindObject("Wear_MetalFacemask")) << phone;
    }
}

TEST(Armour, AShirtIsShownButProtectsNothing) {
    ThrowSite site;
    site.Give(BodyArmorSlot, "Cloth Shirt", 1);
    engine::GameObject& a = CopyOf(site, B, A);
    EXPECT_EQ(Worn(a), 1u);
    EXPECT_EQ(Armour(a, BodyType::Body), std::vector<float>{1});
    EXPECT_TRUE(site.Phone(B).GetLog().Contains("Unknown body part."));
}

TEST(Armour, APhoneThatComesLaterAsksOnceAndABareBodyGetsNoAnswer) {
    ThrowSite site;
    site.Give(HeadSlot, "Metal Facemask", 1);
    const std::size_t late = site.Nodes().AddClient();
    site.Run(0.5);
    EXPECT_EQ(Worn(CopyOf(site, late, A)), 0u);
    LetPhoneSeeItsCharacter(site, late);
    site.Run(0.5);
    EXPECT_EQ(Worn(CopyOf(site, late, A)), 1u);
    EXPECT_EQ(Armour(CopyOf(site, late, A), BodyType::Head), std::vector<float>{0.6f});
    EXPECT_EQ(Worn(CopyOf(site, late, B)), 0u);
}

TEST(Armour, AQuickerRepeatOfACheckIsAnsweredWhenItsSecondEnds) {
    ThrowSite site;
    site.Give(HeadSlot, "Metal Facemask", 1);
    engine::GameObject& a = CopyOf(site, B, A);
    ASSERT_EQ(Worn(a), 1u);
    // Each answer dresses the copy once more, which counts the answers.
    for (int i = 0; i < 3; ++i)
        site.Nodes().SendRaw<ClothAdder>(B, "CmdRequestCheckEnemyInfo",
                                         Args(site.Nodes().BodyId(A)));
    site.Run(0.5);
    EXPECT_EQ(Worn(a), 2u);
    site.Run(1);
    EXPECT_EQ(Worn(a), 3u);
    site.Run(2);
    EXPECT_EQ(Worn(a), 3u);
}

TEST(Armour, ClothesCommandsTheServerSlotsDoNotBackChangeNothing) {
    struct Case {
        const char* what;
        const char* call;
        std::int32_t slot;
        std::int32_t item;
    };
    const Case cases[] = {
        {"an empty head slot", "CmdAddClothes", HeadSlot, 53},
        {"another item than the slot's", "CmdAddClothes", BodyArmorSlot, 53},
        {"an ordinary slot holding the item", "CmdAddClothes", 0, 54},
        {"a slot outside the inventory", "CmdAddClothes", 99, 54},
        {"a third record for one slot", "CmdAddClothes", BodyArmorSlot, 54},
        {"a removal from an ordinary slot", "CmdRemoveClothes", 0, 0},
    };
    for (const Case& c : cases) {
        ThrowSite site;
        site.Give(0, "Metal Chestplate", 1);
        site.Give(BodyArmorSlot, "Metal Chestplate", 1);
        // The owner's two additions of one slot: two records, as the phone may leave them.
        site.Nodes().SendRaw<ClothAdder>(A, "CmdAddClothes", Args(BodyArmorSlot, 54));
        site.Run(0.5);
        const std::size_t before = Worn(CopyOf(site, B, A));
        ASSERT_EQ(before, 2u) << c.what;
        if (std::string(c.call) == "CmdAddClothes")
            site.Nodes().SendRaw<ClothAdder>(A, c.call, Args(c.slot, c.item));
        else
            site.Nodes().SendRaw<ClothAdder>(A, c.call, Args(c.slot));
        site.Run(0.5);
        EXPECT_EQ(Worn(*site.Nodes().ServerBody(A)), before) << c.what;
        EXPECT_EQ(Worn(CopyOf(site, B, A)), before) << c.what;
    }
}

// Every wearable item has its model, tagged by the part it protects; shirt and trousers protect
// none.
TEST(Armour, EveryWearableItemHasItsTaggedModel) {
    ThrowSite site;
    const std::pair<int, BodyType> wearables[] = {
        {47, BodyType::Head}, {48, BodyType::None}, {49, BodyType::None},
        {50, BodyType::Feet}, {51, BodyType::Body}, {52, BodyType::Leg},
        {53, BodyType::Head}, {54, BodyType::Body}, {55, BodyType::Leg}};
    for (const auto& [id, part] : wearables) {
        const Inventory_Script* item = FindItemDefinition(site.Phone(B), id);
        ASSERT_TRUE(item) << id;
        EXPECT_EQ(ClothAdder::PartOf(item->clothType), part) << item->itemName;
        engine::GameObject* model =
            engine::Assets::Of(site.Phone(B)).Instantiate(item->itemTemplateForUsage);
        ASSERT_TRUE(model) << item->itemTemplateForUsage;
        EXPECT_EQ(ClothAdder::PartOfTag(model->Tag()), part) << item->itemName;
        EXPECT_GT(model->ChildCount(), 0u) << item->itemName;
    }
}

// The victim's armour bounds a melee report once the attacker's phone has been told of it.
TEST(Armour, TheMeleeBoundCountsArmourTheAttackerWasToldOf) {
    ThrowSite site;
    site.Nodes().MoveBody(B, engine::Vec3(1, 0, 0));
    site.Give(0, "Stone Hatchet", 1);  // damage 15: 30 on an unarmoured head
    site.Select(0);
    const auto swing = [&](int dmg) {
        site.Record(B).health = 100;
        site.Nodes().SendRaw<MCC>(A, "CmdCheckDurability", Args(0));
        site.Nodes().SendRaw<MCC>(A, "CmdIntermediary",
                                  Args(dmg, site.Nodes().BodyId(B), std::string("Player0 kill")));
        site.Run(0.2);
        return 100 - site.Record(B).health;
    };
    EXPECT_FLOAT_EQ(swing(30), 30);
    site.Give(HeadSlot, "Metal Facemask", 1, B);  // 40: the head lets 0.6 through
    EXPECT_FLOAT_EQ(swing(30), 30) << "the attacker's phone may not know yet";
    site.Run(1);
    EXPECT_FLOAT_EQ(swing(19), 0);
    EXPECT_FLOAT_EQ(swing(18), 18);
    site.ServerInventory(B).SlotAt(HeadSlot)->Clear();
    site.ServerInventory(B).InventoryOneUpdate();
    site.Run(0.3);
    EXPECT_FLOAT_EQ(swing(30), 30);
}

}  // namespace game::test
