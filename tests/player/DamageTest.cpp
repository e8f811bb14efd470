// Damage reports and deaths end to end on the shipped character: the server's bounds on every
// report, and what a death leaves behind (kill line, record, grave, refund bag, death panel).
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/KillChatManager.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

namespace {

using MCC = MobileCharacterController;
// These index the clients, their bodies and the records and ids of Fight alike.
constexpr std::size_t Attacker = 0, Victim = 1;

// Two players a step apart; the attacker holds a stone hatchet (damage 15, range 1.5).
struct Fight {
    // Order matters here: the server's slot is filled first, the attacker's client gets time to
    // learn of it, and only then does the client take the item in hand. The last wait lets the
    // server hear what is held before the first swing.
    explicit Fight(std::size_t clients = 2, bool phoneControls = false)
        : nodes(clients, {}, {}, phoneControls) {
        for (std::size_t i = 0; i < clients; ++i) {
            nodes.Client(i).CreateObject("HUDMessage").AddComponent<HUDMessage>();
            records.push_back(nodes.ServerBody(i)->GetComponent<ClientInfo>()->playerInfo);
            ids.push_back(nodes.BodyId(i));
            // Player i stands at x = i, so the victim is 1 away and within reach, while a third
            // player is 2 away from the attacker.
            nodes.MoveBody(i, engine::Vec3(static_cast<float>(i), 0, 0));
        }
        InventoryManager& inventory = *nodes.ServerBody(Attacker)->GetComponent<InventoryManager>();
        inventory.SlotAt(0)->Fill(Item("Stone Hatchet"), 1, 150, "", -1);
        inventory.InventoryOneUpdate();
        nodes.Cluster().Advance(0.2);
        QuickslotInventory& hotBar = *nodes.Body(Attacker)->GetComponent<QuickslotInventory>();
        hotBar.currentSlot = hotBar.HotBarSlot(0);
        hotBar.currentSlotIndex = 0;
        hotBar.CheckItemInHand();
        nodes.Cluster().Advance(0.2);
    }
    const Inventory_Script* Item(const char* name) {
        return FindItemDefinition(nodes.Server(), name);
    }
    // What the phone's swing sends: the wear of the held slot, then the report.
    void Swing(int dmg, std::uint32_t target, const std::string& cause, int reports = 1) {
        // Raw commands go round the phone's own checks, so a test can send values the phone would
        // not. With several reports, all follow one wear command and leave in the same frame,
        // before the cluster advances.
        nodes.SendRaw<MCC>(Attacker, "CmdCheckDurability", Args(0));
        for (int i = 0; i < reports; ++i)
            nodes.SendRaw<MCC>(Attacker, "CmdIntermediary", Args(dmg, target, cause));
        nodes.Cluster().Advance(0.2);
    }
    template <class T>
    std::vector<T*> OnServer() {
        return nodes.Server().FindObjectsOfType<T>(true);
    }

    NodeCluster nodes;
    // Records and ids are taken while the bodies exist, because a death destroys the body and the
    // tests still need both afterwards.
    std::vector<std::shared_ptr<PlayerInfo>> records;
    std::vector<std::uint32_t> ids;
};

}  // namespace

// Each case runs one swing in a fresh Fight with both players at 30 health. The defaults of Case
// describe a refused report, with health still 30 and nobody dead, so rows that end after the
// cause expect no effect at all.
TEST(PlayerDamageTest, TheServerBoundsEveryReport) {
    enum class Target { Victim, Self, Nobody };
    struct Case {
        const char* what;
        int dmg;
        Target target;
        std::string cause;
        int reports = 1;
        std::function<void(Fight&)> before = nullptr;
        float victimHealth = 30;  // of the report's target (the victim unless Self)
        std::string death = "";   // the target's cause of death; "" = alive
    };
    // The rows fix the hatchet's limit from both sides: 30, twice its damage of 15, is taken and
    // 31 is refused. Accepted damage is subtracted as reported, so 20 leaves 10 of 30.
    const Case cases[] = {
        {"an honest hit", 20, Target::Victim, "Player0 kill", 1, nullptr, 10},
        {"a hit that leaves exactly 0 kills", 30, Target::Victim, "Player0 kill", 1, nullptr, 0,
         "Player0 kill"},
        {"two reports in one frame kill once", 30, Target::Victim, "Player0 kill", 2, nullptr, 0,
         "Player0 kill"},
        {"a dead sender does no damage", 20, Target::Victim, "Player0 kill", 1,
         [](Fight& f) { f.records[Attacker]->deathData->death = true; }},
        {"negative damage", -20, Target::Victim, "Player0 kill"},
        {"more than the hatchet can deal", 31, Target::Victim, "Player0 kill"},
        {"out of the hatchet's reach", 20, Target::Victim, "Player0 kill", 1,
         [](Fight& f) { f.nodes.MoveBody(Victim, engine::Vec3(12, 0, 0)); }},
        {"a ranged item in hand is refused for now", 20, Target::Victim, "Player0 kill", 1,
         [](Fight& f) {
             // The slot and the model in hand both have to become the bow: the server's slot is
             // refilled directly, then the attacker's client reports the new model. The wait lets
             // that arrive before the swing.
             auto& inventory = *f.nodes.ServerBody(Attacker)->GetComponent<InventoryManager>();
             inventory.SlotAt(0)->Fill(f.Item("Wooden Bow"), 1, 100, "", -1);
             inventory.InventoryOneUpdate();
             const int bow =
                 f.nodes.ServerBody(Attacker)->GetComponent<QuickslotInventory>()->ModelIndex(
                     "WoodenBow");
             f.nodes.SendRaw<ItemInHandSync>(Attacker, "CmdSyncItemInHand", Args(bow));
             f.nodes.Cluster().Advance(0.5);
         }},
        {"a forged cause names the sender", 30, Target::Victim, "Fall", 1, nullptr, 0,
         "Player0 kill"},
        {"another player's name as the cause", 30, Target::Victim, "Player1 kill", 1, nullptr, 0,
         "Player0 kill"},
        {"a character nobody plays", 20, Target::Nobody, "Player0 kill"},
        {"a fall", 30, Target::Self, "Fall", 1, nullptr, 0, "Fall"},
        {"a wrong code", 5, Target::Self, "CodeLock", 1, nullptr, 25},
        {"an attacker's cause on oneself", 30, Target::Self, "Player1 kill"},
        {"negative fall damage", -30, Target::Self, "Fall"},
    };
    for (const Case& c : cases) {
        Fight fight;
        for (auto& record : fight.records) record->health = 30;
        if (c.before) c.before(fight);
        // For Nobody the report goes to an id without a character, and the victim's record is the
        // one that must stay unchanged.
        const std::size_t hit = c.target == Target::Self ? Attacker : Victim;
        const std::uint32_t target = c.target == Target::Nobody ? 99999 : fight.ids[hit];
        fight.Swing(c.dmg, target, c.cause, c.reports);
        const PlayerInfo& record = *fight.records[hit];
        EXPECT_FLOAT_EQ(record.health, c.victimHealth) << c.what;
        EXPECT_EQ(record.deathData->death, !c.death.empty()) << c.what;
        if (!c.death.empty()) {
            // A missing cause reads as an empty string here and so fails the comparison.
            EXPECT_EQ(record.deathData->causeOfDeath.value_or(""), c.death) << c.what;
            // Exactly one grave, also when two deadly reports came in the same frame.
            EXPECT_EQ(fight.OnServer<GraveLootScript>().size(), 1u) << c.what;
        }
        if (c.target != Target::Self) {
            EXPECT_FLOAT_EQ(fight.records[Attacker]->health, 30) << c.what;
        }
        if (hit == Victim && !c.death.empty()) {
            // The line is the cause followed by the victim's name, as in "Player0 kill Player1".
            // Comparing the whole list also catches a second line for the same death.
            const auto& feed =
                fight.nodes.Body(Attacker)->GetComponent<KillChatManager>()->killLines;
            EXPECT_EQ(feed, std::vector<std::string>{c.death + " Player1"}) << c.what;
        }
    }
}

// The hit player's screen flashes red once, through the screen-effect animator of its canvas.
TEST(PlayerDamageTest, AHitFlashesTheVictimsScreen) {
    // Health is set to 100 below, so the hit of 10 flashes the screen without killing, which would
    // remove the body and its canvas.
    Fight fight(2, true);
    for (auto& record : fight.records) record->health = 100;
    engine::GameObject* flash =
        fight.nodes.Body(Victim)->FindChild("PlayerCanvas/ScreenEffects/BloodEye");
    ASSERT_TRUE(flash);
    // The end of loading shows the canvas.
    fight.nodes.Body(Victim)->FindChild("PlayerCanvas")->SetActive(true);
    // The effect counts as visible while its scale along x is above zero.
    auto shown = [flash] { return flash->GetTransform().LocalScale().x > 0; };
    fight.nodes.Cluster().Advance(0.2);
    EXPECT_FALSE(shown());
    // Swing itself advances 0.2 seconds, so the flash has to be showing by then and be over one
    // second later.
    fight.Swing(10, fight.ids[Victim], "Player0 kill");
    EXPECT_TRUE(shown());
    fight.nodes.Cluster().Advance(1);
    EXPECT_FALSE(shown());
}

// The server's limit is tested first with raw commands, which never touch the phone's button; the
// button and its own limit follow.
TEST(PlayerDamageTest, SuicideWaitsAMinuteOnThePhoneAndOnTheServer) {
    Fight fight;
    PlayerInfo& record = *fight.records[Attacker];
    MCC& phone = *fight.nodes.Body(Attacker)->GetComponent<MCC>();
    auto suicide = [&](int dmg) {
        fight.nodes.SendRaw<MCC>(Attacker, "CmdIntermediary",
                                 Args(dmg, fight.ids[Attacker], std::string("unknown force kill")));
        fight.nodes.Cluster().Advance(0.2);
    };
    // The server takes one a minute per account, whatever the phone does.
    suicide(1);
    // Falls within the same minute and is dropped, so two reports of 1 take the health from 100 to
    // 99 only.
    suicide(1);
    EXPECT_FLOAT_EQ(record.health, 99);
    fight.nodes.Cluster().Advance(60);
    suicide(1);
    EXPECT_FLOAT_EQ(record.health, 98);

    // The phone: a press before a minute has passed since its last one shows the notice.
    phone.lastClickTime = static_cast<float>(fight.nodes.Client(Attacker).GetClock().Time());
    phone.OnSuicideBtnClick();
    fight.nodes.Cluster().Advance(0.2);
    // The server's own minute is still running from the last raw report, so the health alone can't
    // show that the phone held back. The notice and the log line below do.
    EXPECT_FLOAT_EQ(record.health, 98);
    HUDMessage* hud = HUDMessage::Instance(fight.nodes.Client(Attacker));
    ASSERT_TRUE(hud && !hud->messages.empty());
    EXPECT_EQ(hud->messages.back().message, "on cooldown");
    EXPECT_TRUE(fight.nodes.Client(Attacker).GetLog().Contains("Button on cooldown!"));
    // Both the phone's and the server's minute have passed after this wait, so the next press gets
    // through.
    fight.nodes.Cluster().Advance(60);
    phone.OnSuicideBtnClick();
    fight.nodes.Cluster().Advance(0.2);
    // Unlike the raw reports of 1, the button's report kills outright from 98 health.
    EXPECT_TRUE(record.deathData->death);
    EXPECT_EQ(record.deathData->causeOfDeath.value_or(""), "unknown force kill");
}

// Follows one deadly hit through its results: the kill line on three clients, the record, the
// grave with the victim's items, the refund of the craft queue and the victim's screen. Whatever
// belongs to the victim's body is read before the swing, since the body is gone after it.
TEST(PlayerDamageTest, AMeleeKillLeavesGraveRefundAndPanel) {
    constexpr std::size_t Observer = 2;
    Fight fight(3);
    NodeCluster& nodes = fight.nodes;
    // Five filled slots; ten satchel charges queued (gunpowder 600 past its limit of 500).
    InventoryManager& inventory = *nodes.ServerBody(Victim)->GetComponent<InventoryManager>();
    const char* kept[] = {"Rock", "Wood", "Apple", "Cloth", "Metal Fragments"};
    // Fills slots 0, 3, 6, 9 and 12, leaving gaps that the grave has to keep.
    for (int i = 0; i < 5; ++i) inventory.SlotAt(i * 3)->Fill(fight.Item(kept[i]), 1, -1, "", -1);
    inventory.InventoryOneUpdate();
    nodes.ServerBody(Victim)->GetComponent<CraftManager>()->craftQueue[0] = {30, 10, 5};
    fight.records[Victim]->health = 30;
    // The last child of the client's body is held through a Ref, which turns false when the object
    // is destroyed; the final check relies on that.
    engine::Ref<engine::GameObject> canvas =
        nodes.Body(Victim)->Child(nodes.Body(Victim)->ChildCount() - 1);
    ASSERT_TRUE(canvas);
    const engine::Vec3 where = nodes.ServerBody(Victim)->GetTransform().Position();

    fight.Swing(30, fight.ids[Victim], "Player0 kill");

    for (std::size_t client = 0; client < 3; ++client) {
        KillChatManager* feed = nullptr;
        // The feed sits on the attacker's character, so each client's copy of that character is
        // found by its network id.
        for (auto* copy : nodes.Client(client).FindObjectsOfType<MCC>(true))
            if (copy->NetId() == fight.ids[Attacker])
                feed = copy->GetGameObject().GetComponent<KillChatManager>();
        ASSERT_TRUE(feed) << client;
        EXPECT_EQ(feed->killLines, std::vector<std::string>{"Player0 kill Player1"}) << client;
    }
    const DeathData& death = *fight.records[Victim]->deathData;
    EXPECT_TRUE(death.death);
    EXPECT_EQ(death.causeOfDeath.value_or(""), "Player0 kill");
    EXPECT_EQ(death.lastDeathPosition, where);

    const auto graves = fight.OnServer<GraveLootScript>();
    ASSERT_EQ(graves.size(), 1u);
    const auto& entries = graves[0]->itemsList;
    // The grave lists empty slots too, with item id -1, so an entry's position equals its slot
    // index.
    ASSERT_EQ(entries.size(), 34u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].slotIndex, static_cast<int>(i));
        // Picks the five filled slots: i = 6 gives kept[2], the apple, while i = 15 is past the
        // last one and must be empty.
        EXPECT_EQ(entries[i].itemId, i % 3 == 0 && i < 15 ? fight.Item(kept[i / 3])->id : -1) << i;
    }
    EXPECT_EQ(graves[0]->GetTransform().Position(), where);

    // The refund lies at the attacker, stacks cut at their limits, indices running on.
    const auto bags = fight.OnServer<GeneralLootScript>();
    ASSERT_EQ(bags.size(), 1u);
    // Ten charges give back 600 gunpowder, cut into 500 and 100, along with 100 cloth and 10
    // pipes. That is 60, 10 and 1 for each charge.
    const std::vector<std::pair<std::string, int>> refund = {
        {"Gunpowder", 500}, {"Gunpowder", 100}, {"Cloth", 100}, {"Metal Pipe", 10}};
    // Fatal on a mismatch, because the loop below indexes the loot by the expected size.
    ASSERT_EQ(bags[0]->loot.size(), refund.size());
    for (std::size_t i = 0; i < refund.size(); ++i) {
        EXPECT_EQ(bags[0]->loot[i].slotIndex, static_cast<int>(i));
        EXPECT_EQ(bags[0]->loot[i].itemId, fight.Item(refund[i].first.c_str())->id);
        EXPECT_EQ(bags[0]->loot[i].amount, refund[i].second);
    }
    const engine::Vec3 attacker = nodes.ServerBody(Attacker)->GetTransform().Position();
    // The bag lies 0.01 away from the attacker's position, not exactly on it, hence the tight
    // tolerance around that distance.
    EXPECT_NEAR(glm::distance(bags[0]->GetTransform().Position(), attacker), 0.01f, 1e-4f);

    // The panel, the player object alive, the body and its interface gone.
    EXPECT_EQ(nodes.Client(Victim).FindObjectsOfType<DeathPanelScript>(true).size(), 1u);
    EXPECT_TRUE(nodes.Client(Observer).FindObjectsOfType<DeathPanelScript>(true).empty());
    // The player object has no parent, so it outlives the body and stays with the connection.
    engine::GameObject* player = nodes.Cluster().ServerPlayer(Victim);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);
    EXPECT_EQ(nodes.ServerBody(Victim), nullptr);
    EXPECT_FALSE(fight.records[Victim]->playerCharacterObject);
    EXPECT_EQ(nodes.Body(Victim), nullptr);
    EXPECT_FALSE(canvas);
}

// The victim is offline when killed, so no client is there to show the panel. The death has to be
// kept on the server and shown once the player joins again.
TEST(PlayerDamageTest, AnAbsentPlayersBodyDiesAndThePanelWaitsForTheJoin) {
    Fight fight;
    NodeCluster& nodes = fight.nodes;
    auto& manager = nodes.Server().CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    // The pointer is borrowed from the shared record and is null for an unknown account. The
    // lambda holds nodes by reference, so it may only be called while the fight lives.
    manager.findPlayerRecord = [&nodes](const std::string& accountId) -> PlayerInfo* {
        return GameMultiplayerManager::Instance(nodes.Server())->ByAccountId(accountId).get();
    };
    // The entry sits at index 2 with the first place left alone, so the refund has to look past
    // the head of the queue.
    nodes.ServerBody(Victim)->GetComponent<CraftManager>()->craftQueue[2] = {13, 1, 5};
    nodes.Cluster().ClientNet(Victim).Disconnect();
    nodes.Cluster().Advance(0.2);
    // The body must stay in the world after the disconnect, or there would be nothing left to hit.
    ASSERT_TRUE(fight.records[Victim]->playerCharacterObject);
    fight.records[Victim]->health = 30;

    fight.Swing(30, fight.ids[Victim], "Player0 kill");
    EXPECT_TRUE(fight.records[Victim]->deathData->death);
    EXPECT_EQ(fight.OnServer<GraveLootScript>().size(), 1u);
    ASSERT_EQ(fight.OnServer<GeneralLootScript>().size(), 1u);
    // One queued craft gives back 30 of its first ingredient.
    EXPECT_EQ(fight.OnServer<GeneralLootScript>()[0]->loot[0].amount, 30);
    EXPECT_FALSE(fight.records[Victim]->playerCharacterObject);

    // The same client joins again after the death, and the cluster then advances until the panel
    // turns up on it.
    ASSERT_TRUE(nodes.Cluster().Connect(Victim));
    EXPECT_TRUE(nodes.Cluster().AdvanceUntil(
        [&] { return !nodes.Client(Victim).FindObjectsOfType<DeathPanelScript>(true).empty(); }));
}

}  // namespace game::test
