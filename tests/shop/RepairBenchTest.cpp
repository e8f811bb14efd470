// The repair bench end to end: the phone's window offers the owned skins of a tapped item and
// the server applies one only when the real backend shows the bound account owns it for that
// item, with a bench in reach.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <thread>

#include "backend/client/BackendClient.hpp"
#include "backend/service/BackendService.hpp"
#include "backend/service/TreePath.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/accounts/CardDetails.hpp"
#include "game/accounts/ServiceBackend.hpp"
#include "game/accounts/SkinListManager.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/InStorageScript.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

// Client index of the player who owns the skins. BenchCluster gives this client the account, the
// bench and the skin list, however many clients it is built with.
constexpr std::size_t Phone = 0;
// One constant for both sides: it is written to the service's key file and sent after "Service "
// as the server's credential, so the two cannot drift apart.
const std::string kServiceKey = "a-service-key-for-the-bench-tests-0123456789";
const std::filesystem::path kData = std::filesystem::path(FH_SOURCE_DIR) / "data";

// The backend in this process with the shipped rules, the server reading it with the service
// credential, one player beside a placed repair bench.
struct BenchCluster {
    // The order of the steps counts. The key file is written before the service that is pointed at
    // it is built, Start runs before the client is made because it returns the port, and the
    // account id is read before a test can call Own.
    explicit BenchCluster(std::size_t clients = 1) : c(clients) {
        // The unnamed stream closes at the end of this statement, so the key is on the disk before
        // the service is created.
        std::ofstream(folder.Path() / "service.key") << kServiceKey << "\n";
        backend::ServiceConfig config;
        // Port 0 lets the system pick a free port, so clusters running side by side do not
        // collide; the client below takes the port that Start returns.
        config.port = 0;
        config.threads = 8;
        config.dataFolder = folder.Path() / "data";
        config.rulesFile = kData / "backend" / "rules.json";
        config.serviceKeyFile = folder.Path() / "service.key";
        service = std::make_unique<backend::BackendService>(config);
        backend::BackendClientOptions reads;
        reads.port = service->Start();
        reads.credential = "Service " + kServiceKey;
        records = std::make_unique<backend::BackendClient>(c.nodes.Server(), reads);
        // Registers a raw pointer to a client that this struct owns, so the destructor has to take
        // it back before the client is freed.
        ServiceBackend::Use(c.nodes.Server(), records.get());
        // Taken from the server's copy of the body. Own stores the skins under this id, so it must
        // be the account the server asks the backend about.
        account = c.nodes.ServerBody(Phone)->GetComponent<ClientInfo>()->PlayerId;
        bench = c.Place("Deploy_RepairBench", engine::Vec3(0, 0, 2), Phone);
        // The locker of the lobby left this list; the held model's materials are the shipped ones.
        engine::World& phone = c.nodes.Client(Phone);
        skins = &phone.CreateObject("SkinList").AddComponent<SkinListManager>();
        // The end of loading shows the canvas, whose buttons take presses from then on.
        c.nodes.Body(Phone)->FindChild("PlayerCanvas")->SetActive(true);
        // The held-model test looks up BirchHatchetMaterial in this world's materials and compares
        // colours with it, so they are loaded before any skin is applied.
        engine::Presentation::Of(phone).Materials().LoadFile(kData / "present" / "materials.json");
        c.ResetInventory(Phone);
    }
    // The body of a destructor runs before the members are destroyed, so the server lets go of the
    // client while it still exists. After that records goes first, then the cluster, the service
    // and the folder.
    ~BenchCluster() { ServiceBackend::Use(c.nodes.Server(), nullptr); }

    // Gives the skin on both sides: the backend record is what the server confirms, the phone's
    // list is what the window offers. A repeated call overwrites the record but appends to the
    // list again, so a test that counts buttons should own each name once.
    void Own(const std::string& skinName, int modelId) {
        const nlohmann::json record = {{"modelId", modelId}, {"skinName", skinName}};
        // Written straight into the service object and not through the server's client, so the
        // record is there without a frame being run.
        service->SetValue(backend::TreePath({"users", account, "skins", skinName}), record);
        skins->userSkins.push_back(record);
    }
    MainOpener& Opener() { return *c.nodes.Body(Phone)->GetComponent<MainOpener>(); }
    InventoryManager& PhoneInventory() {
        return *c.nodes.Body(Phone)->GetComponent<InventoryManager>();
    }
    // The skin names of the window's buttons, in order.
    std::vector<std::string> Buttons() {
        std::vector<std::string> names;
        engine::GameObject* list = Opener().ownerSkinsList.Get();
        // A button marked for destruction can still hang under the list for a while. Leaving it
        // out gives the buttons of the latest choice; a null list gives an empty answer.
        for (std::size_t i = 0; list && i < list->ChildCount(); ++i)
            if (!list->Child(i)->IsDestroying())
                names.push_back(list->Child(i)->GetComponent<CardDetails>()->skinName);
        return names;
    }
    // Calls the window with the phone's own slot and that slot's position, which must belong
    // together. No frame runs here, so the caller advances the cluster before it relies on
    // children being gone.
    void Tap(int position) {
        Opener().ActiveRepairSystem(*PhoneInventory().SlotAt(position), position);
    }
    // Indexes the children as they are, unlike Buttons, so a button still on its way out would
    // shift the count. Run frames after a change of item before pressing.
    void Press(std::size_t button) {
        Opener().ownerSkinsList->Child(button)->GetComponent<engine::Button>()->Click();
    }
    // The backend answers in real time: frames until the server's slot shows a skin or the
    // answer surely came.
    void Settle(int position) {
        // At most 100 rounds: 5 seconds of game time and at least half a second of real time. A
        // skin ends the loop early; a refusal leaves the slot empty and uses up all the rounds,
        // which is what makes an empty result meaningful. A slot that already has a skin ends it
        // at once.
        for (int i = 0; i < 100 && ServerSkin(position).empty(); ++i) {
            c.nodes.Cluster().Advance(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The loop watches the server alone; these extra frames let the change travel to the phone
        // before PhoneSkin is read.
        c.nodes.Cluster().Advance(0.2);
    }
    const std::string& ServerSkin(int position) {
        return c.Inventory(Phone).SlotAt(position)->activeSkinName;
    }
    const std::string& PhoneSkin(int position) {
        return PhoneInventory().SlotAt(position)->activeSkinName;
    }

    // Declared first so that it is destroyed last: the service's key file and data folder lie
    // inside it.
    TempFolder folder;
    std::unique_ptr<backend::BackendService> service;
    ContainerCluster c;
    std::unique_ptr<backend::BackendClient> records;  // before the cluster's worlds go
    std::string account;
    std::uint32_t bench = 0;
    // Not owned: the component lives in the phone's world and goes with it.
    SkinListManager* skins = nullptr;
};

}  // namespace

// Walks the window through its whole life: tap an item with skins, one with none and one that
// cannot have any, press a button, close. The checks follow the choice from the button to the
// server's slot and back to the phone.
TEST(RepairBenchTest, TheWindowOffersTheItemsOwnedSkinsAndAppliesTheOnePressed) {
    BenchCluster b;
    // The bow skin, model 7, is owned between the two hatchet skins, model 2. The window therefore
    // has to filter by model and still keep the list's order.
    b.Own("BirchHatchet", 2);
    b.Own("HunterBow", 7);
    b.Own("EmberHatchet", 2);
    b.c.Fill(Phone, 0, "Stone Hatchet", 1);
    b.c.Fill(Phone, 1, "Stone Pickaxe", 1);
    b.c.Fill(Phone, 2, "Wood", 10);
    b.Opener().OpenRepairMenu();

    // Two skins for the hatchet, in the owned list's order; none for the pickaxe.
    b.Tap(0);
    EXPECT_EQ(b.Buttons(), (std::vector<std::string>{"BirchHatchet", "EmberHatchet"}));
    EXPECT_EQ(b.Opener().targetItemIcon->sprite, b.PhoneInventory().SlotAt(0)->iconPicture);
    // Frames between two taps let the earlier buttons go, so the next reading sees the new choice
    // alone.
    b.c.nodes.Cluster().Advance(0.1);
    b.Tap(1);
    b.c.nodes.Cluster().Advance(0.1);
    EXPECT_TRUE(b.Buttons().empty());
    EXPECT_EQ(b.Opener().targetItemIcon->sprite, b.PhoneInventory().SlotAt(1)->iconPicture);

    // Wood has no skins: the hatchet's choice stays, and its button still skins the hatchet.
    b.Tap(0);
    b.c.nodes.Cluster().Advance(0.1);
    b.Tap(2);
    EXPECT_EQ(b.Buttons().size(), 2u);
    // Button 1 is the second of the two hatchet skins, EmberHatchet. The last tap was on slot 2,
    // so the skin arriving in slot 0 shows that the tap on wood did not move the target.
    b.Press(1);
    b.Settle(0);
    EXPECT_EQ(b.ServerSkin(0), "EmberHatchet");
    EXPECT_EQ(b.PhoneSkin(0), "EmberHatchet");
    // Exactly one notice: none would mean the phone was not told, two that the answer was handled
    // twice.
    EXPECT_EQ(b.c.nodes.Client(Phone).GetLog().Count("EmberHatchet was applied"), 1u);
    // The buttons' icons are the skins' own pictures.
    EXPECT_EQ(b.Opener().ownerSkinsList->Child(0)->Child(0)->GetComponent<engine::Image>()->sprite,
              "BirchHatchet"
              "Icon");

    b.Opener().CloseRepairMenu();
    b.c.nodes.Cluster().Advance(0.1);
    EXPECT_TRUE(b.Buttons().empty());
    EXPECT_TRUE(b.Opener().targetItemIcon->sprite.empty());
    EXPECT_FALSE(b.Opener().RepairBenchPanel->ActiveSelf());
}

// Two slots hold the same item and one of them has a skin, so a difference in the model's look can
// come only from the slot and not from the item.
TEST(RepairBenchTest, TheHeldModelWearsTheSlotsSkinMaterialOrItsDefault) {
    BenchCluster b;
    b.Own("BirchHatchet", 2);
    b.c.Fill(Phone, 0, "Stone Hatchet", 1);
    b.c.Fill(Phone, 1, "Stone Hatchet", 1);
    // Sent as a bare command, past the window and its buttons; the server's own handling decides
    // the outcome.
    b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                  Args(std::string("BirchHatchet"), std::int32_t(0)));
    b.Settle(0);
    // Fatal, because the colour checks below say nothing if the slot has no skin to show.
    ASSERT_EQ(b.PhoneSkin(0), "BirchHatchet");

    auto& hotBar = *b.c.nodes.Body(Phone)->GetComponent<QuickslotInventory>();
    engine::World& phone = b.c.nodes.Client(Phone);
    const auto* skinned = engine::Presentation::Of(phone).Materials().Find("BirchHatchetMaterial");
    ASSERT_TRUE(skinned);
    // Looks up the model in the hand at each call, since selecting a slot may replace it, and
    // returns the colour by value so that nothing refers to an old model.
    auto held = [&] {
        return hotBar.itemInHand->GetComponentInChildren<engine::MeshRenderer>(true)
            ->material.color;
    };
    hotBar.ClickAndSelectSlot(0);
    // Stops at 0.3 seconds, short of the half second after which the skin comes. The next advance
    // brings the total to 0.8, past it.
    b.c.nodes.Cluster().Advance(0.3);
    EXPECT_NE(held(), skinned->color) << "the skin comes half a second after the model";
    b.c.nodes.Cluster().Advance(0.5);
    EXPECT_EQ(held(), skinned->color);
    // The same model from an unskinned slot has its own look again.
    hotBar.ClickAndSelectSlot(1);
    // A full second is well beyond the half-second delay, so a skin wrongly carried over from slot
    // 0 would have shown by now.
    b.c.nodes.Cluster().Advance(1);
    EXPECT_NE(held(), skinned->color);
}

// The first row is the one that succeeds; every other row changes one thing about it. Commands are
// sent raw because the window would not offer most of these choices, and a refusal shows as an
// empty skin on the server and on the phone.
TEST(RepairBenchTest, ASkinIsAppliedOnlyWhenTheServerCanConfirmEveryPart) {
    using Step = std::function<void(BenchCluster&)>;
    struct Case {
        const char* what;
        std::string skinName;
        std::int32_t index;
        Step before;     // before the command is sent
        Step meanwhile;  // while the backend is asked
        // False by default, so a refused row simply leaves it out and a new row expects a refusal
        // unless it says otherwise.
        bool applied = false;
    };
    const Case cases[] = {
        {"the owned skin", "BirchHatchet", 0, nullptr, nullptr, true},
        {"a skin not owned", "EmberHatchet", 0, nullptr, nullptr},
        {"an owned skin of another item", "HunterBow", 0, nullptr, nullptr},
        {"an item without skins", "BirchHatchet", 2, nullptr, nullptr},
        {"an empty slot", "BirchHatchet", 3, nullptr, nullptr},
        {"an index below the slots", "BirchHatchet", -1, nullptr, nullptr},
        {"an index past the slots", "BirchHatchet", 9999, nullptr, nullptr},
        {"a name that is a path", "../BirchHatchet", 0, nullptr, nullptr},
        {"a name past 64 bytes", std::string(65, 'B'), 0, nullptr, nullptr},
        {"no name", "", 0, nullptr, nullptr},
        {"no bench in reach", "BirchHatchet", 0,
         [](BenchCluster& b) { b.c.nodes.MoveBody(Phone, engine::Vec3(40, 0, 40)); }, nullptr},
        {"the slot changed before the answer", "BirchHatchet", 0, nullptr,
         [](BenchCluster& b) {
             // The command was valid when it arrived, but a pickaxe now lies in the slot. The
             // server has to look at the slot again when the answer comes, or a hatchet skin would
             // end up on the pickaxe.
             b.c.Inventory(Phone).SlotAt(0)->Fill(b.c.Item("Stone Pickaxe"), 1, -1, "", -1);
         }},
        {"the record removed before the read", "BirchHatchet", 0,
         [](BenchCluster& b) {
             // Writing null removes the record, while the phone's own list still holds the skin.
             // The refusal therefore has to come from the backend's data and not from what the
             // phone believes.
             b.service->SetValue(backend::TreePath({"users", b.account, "skins", "BirchHatchet"}),
                                 nullptr);
         },
         nullptr},
    };
    // One cluster serves all rows, so the start of the loop must undo whatever a row can change:
    // the body's place, the inventory and the ownership records.
    BenchCluster b;
    for (const Case& test : cases) {
        // The row without a bench leaves the body at (40, 0, 40), about 55 units from the bench at
        // (0, 0, 2); without this step the rows after it would be refused for distance.
        b.c.nodes.MoveBody(Phone, engine::Vec3(0, 0, 0));
        b.c.ResetInventory(Phone);
        // Written again in each round, so that a row which deletes a record cannot spoil the ones
        // after it.
        b.Own("BirchHatchet", 2);
        b.Own("HunterBow", 7);
        b.c.Fill(Phone, 0, "Stone Hatchet", 1);
        b.c.Fill(Phone, 2, "Wood", 10);
        // A null step converts to false and is skipped; calling an empty std::function would
        // throw.
        if (test.before) test.before(b);
        b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                      Args(test.skinName, test.index));
        b.c.nodes.Cluster().Step();  // the server has the command and asks the backend
        if (test.meanwhile) test.meanwhile(b);
        b.Settle(0);
        // A row that is applied starts as "BirchHatchet" with index 0, so this slot is the one to
        // watch; the row's text names the case when a check fails.
        EXPECT_EQ(b.ServerSkin(0), test.applied ? "BirchHatchet" : "") << test.what;
        EXPECT_EQ(b.PhoneSkin(0), test.applied ? "BirchHatchet" : "") << test.what;
    }
}

TEST(RepairBenchTest, ASecondCommandWhileTheBackendIsAskedIsDropped) {
    BenchCluster b;
    b.Own("BirchHatchet", 2);
    b.Own("CopperPickaxe", 3);
    b.c.Fill(Phone, 0, "Stone Hatchet", 1);
    b.c.Fill(Phone, 1, "Stone Pickaxe", 1);
    // A second command while the first is being read is dropped.
    b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                  Args(std::string("BirchHatchet"), std::int32_t(0)));
    // No frame runs between the two sends, so this one reaches a server that is still busy with
    // the first.
    b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                  Args(std::string("CopperPickaxe"), std::int32_t(1)));
    b.Settle(0);
    EXPECT_EQ(b.ServerSkin(0), "BirchHatchet");
    // Settle has waited for slot 0 and some frames more, and slot 1 is still bare: the second
    // command was dropped and not queued for later.
    EXPECT_EQ(b.ServerSkin(1), "");
    // The very same command now succeeds. This proves that it was dropped for its timing and not
    // because the pickaxe or its skin was unacceptable.
    b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                  Args(std::string("CopperPickaxe"), std::int32_t(1)));
    b.Settle(1);
    EXPECT_EQ(b.ServerSkin(1), "CopperPickaxe");
}

TEST(RepairBenchTest, TheSkinStaysWithTheItemThroughAStorageBox) {
    BenchCluster b;
    b.Own("BirchHatchet", 2);
    b.c.Fill(Phone, 6, "Stone Hatchet", 1);
    b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                  Args(std::string("BirchHatchet"), std::int32_t(6)));
    b.Settle(6);
    // Without a skin on the hatchet the trip through the box would prove nothing, so the test ends
    // here.
    ASSERT_EQ(b.ServerSkin(6), "BirchHatchet");

    const std::uint32_t box = b.c.Place("Deploy_WoodenBox", engine::Vec3(-2, 0, 0), Phone);
    auto& storage = *b.c.nodes.Body(Phone)->GetComponent<StorageOpener>();
    // Aims the opener by hand at the phone's copy of the box, found by its network id; this has to
    // come before OpenStorage, which works on the target.
    storage.targetCabinet = b.c.CopyOn(Phone, box);
    storage.OpenStorage();
    b.c.nodes.Cluster().Advance(0.2);
    // The 6 is a position in the inventory, while the 0 passed when taking the item back is a cell
    // of the box.
    storage.IntermediaryAddItemInCabinet(6);
    b.c.nodes.Cluster().Advance(0.2);
    // A reference to the server's live list, so its cell must be checked before the item is taken
    // out again.
    const auto& stored = b.c.nodes.Cluster().OnServer<InStorageScript>(box)->cabinetStorageList;
    ASSERT_EQ(stored.at(0).itemId, b.c.Id("Stone Hatchet"));
    // The stored skin is optional; value_or treats a missing name like an empty one, and both fail
    // here.
    EXPECT_EQ(stored.at(0).activeSkinName.value_or(""), "BirchHatchet");
    // The slot left behind must lose the name too, or the next item put there could inherit the
    // skin.
    EXPECT_EQ(b.ServerSkin(6), "");
    storage.IntermediaryTakeLootFromCabinet(0);
    b.c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(b.c.Units(Phone, "Stone Hatchet"), 1);
    // The hatchet need not return to slot 6, so all slots are searched. Asking for an item as well
    // keeps a name left on an empty slot from counting.
    bool kept = false;
    for (const auto& slot : b.c.Inventory(Phone).slots)
        kept |= slot->Item() && slot->activeSkinName == "BirchHatchet";
    EXPECT_TRUE(kept);
}

namespace {

// Client index of a second player; it exists only in a cluster built with two clients.
constexpr std::size_t Friend = 1;
// Typed as a 32-bit integer because it goes into command arguments as it stands, next to its use
// as an index.
constexpr std::int32_t kSlot = 6;

// The skin of the first stone hatchet in the client's inventory on the server, and on its
// phone; none when it holds no hatchet.
std::optional<std::pair<std::string, std::string>> HatchetSkin(BenchCluster& b,
                                                               std::size_t client) {
    // The slot is found on the server and the same index is read on the phone, so the pair also
    // shows whether the two inventories agree.
    const InventoryManager& phone = *b.c.nodes.Body(client)->GetComponent<InventoryManager>();
    const auto& slots = b.c.Inventory(client).slots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->Item() == b.c.Item("Stone Hatchet"))
            return std::pair(slots[i]->activeSkinName, phone.slots[i]->activeSkinName);
    return std::nullopt;
}

// Null unless there is exactly one grave, so an unexpected second grave fails the test just as a
// missing one does.
GraveLootScript* OnlyGrave(BenchCluster& b) {
    auto found = b.c.nodes.Server().FindObjectsOfType<GraveLootScript>(true);
    return found.size() == 1 ? found[0] : nullptr;
}

}  // namespace

// Each row sends the skinned hatchet along one route and checks it twice: while it is away and
// after it is back. A route that breaks off returns a text such as "no grave", which equals no
// expected skin and so shows up in the failure.
TEST(RepairBenchTest, AGraveAndTheGroundKeepTheSkinAndTheRecyclerDropsIt) {
    struct Case {
        const char* what;
        // Takes the skinned hatchet from the phone's slot and back into a player's inventory;
        // the skin it has on the way, and whose inventory it ends in.
        std::function<std::string(BenchCluster&)> through;
        std::size_t endsWith;
        // Holds for both checks: the skin is expected on the way and at the end, or at neither
        // point.
        bool kept;
    };
    const Case cases[] = {
        {"a grave",
         [](BenchCluster& b) {
             // The player's own network id, sent as the target so that the damage falls on the
             // sender.
             const auto body =
                 b.c.nodes.ServerBody(Phone)->GetComponent<engine::NetworkIdentity>()->NetId();
             b.c.nodes.SendRaw<MobileCharacterController>(
                 Phone, "CmdIntermediary",
                 Args(MobileCharacterController::SuicideDamage, body,
                      std::string(MobileCharacterController::SuicideCause)));
             b.c.nodes.Cluster().Advance(0.3);
             GraveLootScript* grave = OnlyGrave(b);
             if (!grave) return std::string("no grave");
             // The grave keeps an item at the index it had in the inventory, so kSlot finds the
             // hatchet here and in the take command below. The name is copied out before the
             // friend empties the cell.
             const std::string inside = grave->itemsList.at(kSlot).activeSkinName.value_or("");
             const std::uint32_t id =
                 grave->GetGameObject().GetComponent<engine::NetworkIdentity>()->NetId();
             auto& opener = *b.c.nodes.Body(Friend)->GetComponent<GraveOpener>();
             opener.targetGrave = b.c.CopyOn(Friend, id);
             opener.OpenGrave();
             b.c.nodes.Cluster().Advance(0.2);
             b.c.nodes.SendRaw<GraveOpener>(Friend, "CmdRequestToTakeLootFromGrave",
                                            Args(id, kSlot));
             b.c.nodes.Cluster().Advance(0.2);
             return inside;
         },
         Friend, true},
        {"the ground",
         [](BenchCluster& b) {
             b.c.nodes.SendRaw<InventorySync>(Phone, "CmdDropItem", Args(kSlot));
             b.c.nodes.Cluster().Advance(0.5);
             Item* lying = nullptr;
             // Picks the world item by what it is, since other items may lie in the server's
             // world.
             for (Item* item : b.c.nodes.Server().FindObjectsOfType<Item>(true))
                 if (item->item == b.c.Item("Stone Hatchet")) lying = item;
             if (!lying) return std::string("no world item");
             // A copy, because the pickup below may destroy the object that holds the name.
             const std::string lyingWith = lying->activeSkinName;
             b.c.nodes.SendRaw<ItemPickupManager>(
                 Phone, "CmdAddPickedUpItem",
                 Args(lying->GetGameObject().GetComponent<engine::NetworkIdentity>()->NetId(),
                      std::int32_t(1)));
             b.c.nodes.Cluster().Advance(0.2);
             return lyingWith;
         },
         Phone, true},
        {"a recycler",
         [](BenchCluster& b) {
             // Spawned directly on the server, and the returned object is the server's own, so its
             // cells can be read without looking it up again.
             engine::GameObject* recycler =
                 engine::NetworkServer::Of(b.c.nodes.Server())
                     .Spawn("Station_Recycler", engine::Vec3(2, 0, 0), engine::Identity());
             b.c.nodes.Cluster().Advance(0.2);
             const std::uint32_t id = recycler->GetComponent<engine::NetworkIdentity>()->NetId();
             b.c.nodes.SendRaw<MainOpener>(Phone, "CmdCallOpenRecycler", Args(id));
             b.c.nodes.Cluster().Advance(0.2);
             b.c.nodes.SendRaw<MainOpener>(Phone, "CmdCallPutResourceInRecycler", Args(kSlot));
             b.c.nodes.Cluster().Advance(0.2);
             const auto& cell = recycler->GetComponent<RecyclerLootScript>()->inputSlots[0];
             // Checked before the skin: this row expects an empty name, and an empty cell would
             // otherwise pass for a hatchet that lost its skin.
             if (cell.itemId != b.c.Id("Stone Hatchet")) return std::string("not put in");
             const std::string inside = cell.activeSkinName.value_or("");
             // No recycling is started in between, so the hatchet itself comes back, and it must
             // come back plain.
             b.c.nodes.SendRaw<MainOpener>(Phone, "CmdRequestToTakeRecycled",
                                           Args(std::int32_t(0)));
             b.c.nodes.Cluster().Advance(0.2);
             return inside;
         },
         Phone, false},
    };
    for (const Case& test : cases) {
        // A new cluster for each row, because a death, a grave or a station would carry over into
        // the next. Two clients, since the grave's loot goes to the friend.
        BenchCluster b(2);
        // The constructor resets the first client's inventory alone, so the friend's is reset
        // here.
        b.c.ResetInventory(Friend);
        b.Own("BirchHatchet", 2);
        b.c.Fill(Phone, kSlot, "Stone Hatchet", 1);
        b.c.nodes.SendRaw<MainOpener>(Phone, "ChangeChosenItemSkin",
                                      Args(std::string("BirchHatchet"), std::int32_t(kSlot)));
        b.Settle(kSlot);
        // Needed most by the recycler row: it expects no skin at the end, which a hatchet that was
        // never skinned would satisfy.
        ASSERT_EQ(b.ServerSkin(kSlot), "BirchHatchet") << test.what;

        const std::string skin = test.kept ? "BirchHatchet" : "";
        EXPECT_EQ(test.through(b), skin) << test.what;
        const auto ended = HatchetSkin(b, test.endsWith);
        // Separates a lost hatchet from a lost skin, and guards the reads of ended below.
        ASSERT_TRUE(ended) << test.what << ": the hatchet did not come back";
        EXPECT_EQ(ended->first, skin) << test.what;
        EXPECT_EQ(ended->second, skin) << test.what << ", on the phone";
    }
}

}  // namespace game::test
