// The station opener on the owner's phone: one open button rebound to the station under the
// crosshair, one station window at a time; and what a disconnect releases on the server.
#include <gtest/gtest.h>

#include "engine/core/Layers.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

constexpr std::size_t Phone = 0;

MainOpener& Opener(ContainerCluster& c) {
    return *c.nodes.Body(Phone)->GetComponent<MainOpener>();
}

// An eye high above the map looking along +z, the opener's aiming camera; what stands 3 units
// in front of it is under the crosshair.
struct Aim {
    explicit Aim(ContainerCluster& c) : c(c) {
        engine::GameObject& eye = c.nodes.Client(Phone).CreateObject("Eye");
        eye.GetTransform().SetPosition(engine::Vec3(0, 60, 0));
        MainOpener& opener = Opener(c);
        opener._mainCamera = &eye.AddComponent<engine::Camera>();
        // The end of loading shows the canvas, whose buttons take presses from then on.
        c.nodes.Body(Phone)->FindChild("PlayerCanvas")->SetActive(true);
        opener.SetEnabled(true);
    }
    // A station of that tag and layer under the crosshair, made on the phone only.
    engine::GameObject& Put(const char* tag, int layer = engine::Layers::PlacementObject) {
        engine::GameObject& station = c.nodes.Client(Phone).CreateObject(tag);
        station.SetTag(tag);
        station.SetLayer(layer);
        station.GetTransform().SetPosition(InFront);
        station.AddComponent<engine::BoxCollider>();
        return station;
    }
    bool ButtonShown() { return Opener(c).openBtn->GetGameObject().ActiveSelf(); }
    void Press() { Opener(c).openBtn->Click(); }

    static inline const engine::Vec3 InFront{0, 60, 3};
    ContainerCluster& c;
};

}  // namespace

TEST(StationOpenerTest, TheOneOpenButtonOpensTheStationLastAimedAt) {
    ContainerCluster c(1);
    Aim aim(c);
    const std::uint32_t id = c.MakeBag(engine::Vec3(0, 0, 2), {Entry(0, c.Id("Wood"), 30)});
    engine::GameObject& bag = *c.CopyOn(Phone, id);
    auto advance = [&c] { c.nodes.Cluster().Advance(0.1); };

    // Off the placement layer a station's tag shows nothing.
    engine::GameObject& offLayer = aim.Put("Recycler", engine::Layers::Default);
    advance();
    EXPECT_FALSE(aim.ButtonShown());
    c.nodes.Client(Phone).Destroy(&offLayer);

    // The bag, then a recycler: the button opens the recycler, whose open the server drops.
    bag.GetTransform().SetPosition(Aim::InFront);
    advance();
    EXPECT_TRUE(aim.ButtonShown());
    EXPECT_EQ(Opener(c).targetLootObject.Get(), &bag);
    bag.GetTransform().SetPosition(engine::Vec3(0, 0, 2));
    engine::GameObject& recycler = aim.Put("Recycler");
    advance();
    EXPECT_EQ(Opener(c).targetRecyclerObject.Get(), &recycler);
    aim.Press();
    c.nodes.Cluster().Advance(0.3);
    EXPECT_FALSE(Opener(c).isInInv);
    EXPECT_TRUE(c.nodes.Cluster().OnServer<GeneralLootScript>(id)->activePlayers.empty());

    // The recycler, then the bag: the button opens the bag.
    c.nodes.Client(Phone).Destroy(&recycler);
    bag.GetTransform().SetPosition(Aim::InFront);
    advance();
    aim.Press();
    c.nodes.Cluster().Advance(0.3);
    EXPECT_TRUE(Opener(c).isInInv && Opener(c).LootPanel->ActiveSelf());
    EXPECT_EQ(Opener(c).itemsInLoot.size(), 1u);
    // With a window open the inventory screen is too, and the button stays hidden.
    EXPECT_FALSE(aim.ButtonShown());
}

TEST(StationOpenerTest, AReplyWhileAStationWindowIsOpenOnlyRedrawsCells) {
    ContainerCluster c(1);
    MainOpener& opener = Opener(c);
    InventoryManager& inventory = *opener.inventoryManager;
    opener.OpenRepairMenu();
    EXPECT_TRUE(opener.isInInv && inventory.inRepairBench && inventory.isOpened);

    const std::uint32_t id = c.MakeBag(engine::Vec3(0, 0, 2), {Entry(0, c.Id("Wood"), 30)});
    c.nodes.SendRaw<MainOpener>(Phone, "CmdCallOpenLoot", Args(id));
    c.nodes.Cluster().Advance(0.3);
    ASSERT_EQ(opener.itemsInLoot.size(), 1u);
    EXPECT_EQ(opener.itemsInLoot[0]->amount, 30);
    EXPECT_FALSE(opener.LootPanel->ActiveSelf() || inventory.inLooting);
    EXPECT_TRUE(inventory.inRepairBench);

    opener.CloseRepairMenu();
    EXPECT_FALSE(opener.isInInv || inventory.inRepairBench || inventory.isOpened);
    // Now the bag's next reply opens its window.
    c.nodes.SendRaw<MainOpener>(Phone, "CmdCallOpenLoot", Args(id));
    c.nodes.Cluster().Advance(0.3);
    EXPECT_TRUE(opener.LootPanel->ActiveSelf() && inventory.inLooting && inventory.isOpened);
    opener.CloseLootMenu();
    c.nodes.Cluster().Advance(0.2);
    EXPECT_FALSE(opener.LootPanel->ActiveSelf() || inventory.inLooting || inventory.isOpened);
    EXPECT_TRUE(c.nodes.Cluster().OnServer<GeneralLootScript>(id)->activePlayers.empty());
}

TEST(StationOpenerTest, ADisconnectLeavesTheOpenBoxCabinetAndBagButTheBodyStays) {
    ContainerCluster c(2);
    engine::World& server = c.nodes.Server();
    auto& manager = server.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    manager.findPlayerRecord = [&server](const std::string& accountId) -> PlayerInfo* {
        return GameMultiplayerManager::Instance(server)->ByAccountId(accountId).get();
    };
    const std::uint32_t box = c.Place("Deploy_WoodenBox", engine::Vec3(0, 0, 2), Phone);
    const std::uint32_t cabinet = c.Place("Deploy_Cabinet", engine::Vec3(2, 0, 2), Phone);
    const std::uint32_t bag = c.MakeBag(engine::Vec3(1, 0, 2), {Entry(0, c.Id("Wood"), 30)});
    engine::GameObject& body = *c.nodes.ServerBody(Phone);
    c.nodes.SendRaw<StorageOpener>(Phone, "CmdGetInStorageInfo", Args(box));
    c.nodes.SendRaw<CabinetOpener>(Phone, "CmdGetInCabinetInfo", Args(cabinet));
    c.nodes.SendRaw<MainOpener>(Phone, "CmdCallOpenLoot", Args(bag));
    c.nodes.Cluster().Advance(0.3);
    ASSERT_TRUE(body.GetComponent<StorageOpener>()->targetCabinet);
    ASSERT_TRUE(body.GetComponent<CabinetOpener>()->targetCabinet);

    c.nodes.Cluster().ClientNet(Phone).Disconnect();
    c.nodes.Cluster().Advance(0.3);
    EXPECT_FALSE(body.IsDestroying());
    EXPECT_FALSE(body.GetComponent<StorageOpener>()->targetCabinet);
    EXPECT_FALSE(body.GetComponent<CabinetOpener>()->targetCabinet);
    EXPECT_FALSE(body.GetComponent<MainOpener>()->targetLootObject);
    EXPECT_TRUE(c.nodes.Cluster().OnServer<GeneralLootScript>(bag)->activePlayers.empty());
}

}  // namespace game::test
