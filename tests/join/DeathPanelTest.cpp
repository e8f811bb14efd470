// The shipped death panel on a phone, against the server's respawn and bag cool-downs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/core/RespawnCommands.hpp"
#include "game/player/SleepingBagToggleCoolDownScript.hpp"
#include "tests/join/GameCatalogue.hpp"
#include "tests/join/RevivalBags.hpp"

namespace game::test {
namespace {

using engine::Vec3;

// A respawn at a bag is expected this far above the bag's position. The tests compare positions
// exactly, so it must match the offset the panel sends.
constexpr Vec3 kRaise(0, 0.1f, 0);

// Stands in for the phone's player object where a test reads what the panel sends.
class SentRespawn : public engine::Component, public RespawnCommands {
public:
    // Both commands append to the same list, which lets a test check their order as well as their
    // presence.
    void SendSpawnCharacterOnTargetPosition(const std::string&, const Vec3& position) override {
        sent.push_back("spawn");
        at = position;
    }
    void SendCallStartCoolDownSleepingBag(std::uint32_t id) override {
        sent.push_back("cool-down " + std::to_string(id));
    }
    std::vector<std::string> sent;
    Vec3 at{0};
};

class DeathPanelTest : public ::testing::Test {
protected:
    JoinCluster join{1, GameCatalogue(nullptr, ComponentSet::Client)};
    // Bound to the world inside `join`, so it must stay declared after it.
    engine::World& phone = join.Client(0);

    // Kill already advances 0.1 s, and one more frame runs before the newest panel is looked up.
    // The returned reference is good only while that panel exists: a press that sends a respawn
    // removes it.
    DeathPanelScript& Die() {
        join.Kill(0, "Fall");
        join.Cluster().Step();
        DeathPanelScript* panel = LatestPanel(phone);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Entries are addressed by their position in the panel's bag list; `at` throws when the panel
    // lists fewer bags.
    static engine::Toggle& Toggle(DeathPanelScript& panel, std::size_t entry) {
        return *panel.activeSleepingBagsList.at(entry).checkmark;
    }
    static bool Choosable(DeathPanelScript& panel, std::size_t entry) {
        return Toggle(panel, entry).IsInteractable();
    }
    // The text sits on the cool-down script of the toggle's own object and reads like "3s", ending
    // at "0s".
    static std::string Countdown(DeathPanelScript& panel, std::size_t entry) {
        return Toggle(panel, entry)
            .GetGameObject()
            .GetComponent<SleepingBagToggleCoolDownScript>()
            ->CDtimeText->text;
    }
    static bool ButtonReady(DeathPanelScript& panel) {
        return panel.respawnButton->GetComponent<engine::Button>()->IsInteractable();
    }
    static engine::Color Tint(DeathPanelScript& panel, std::size_t entry) {
        return panel.activeSleepingBagsList.at(entry).icon->GetComponent<engine::Image>()->color;
    }
    // Redirects this one panel's commands into a recorder. They no longer reach the server, so no
    // character appears; tests that need a real respawn must not call it.
    SentRespawn& Recorder(DeathPanelScript& panel) {
        auto& recorder = phone.CreateObject("Recorder").AddComponent<SentRespawn>();
        panel.playerManager = &recorder;
        return recorder;
    }
    // The extra frame lets the effects of the click, such as the panel's removal, take place
    // before the caller checks them.
    void Press(DeathPanelScript& panel) {
        panel.respawnButton->GetComponent<engine::Button>()->Click();
        join.Cluster().Step();
    }
};

TEST_F(DeathPanelTest, MapIconsSpanTheMapAndStopAtItsBorder) {
    DeathPanelScript& panel = Die();
    // World x runs across the map and world z up it. World x 400 and 7600 land on the borders
    // -450.7 and 450.7, and their midpoint 4000 lands on 0. The last case lies outside on both
    // axes, so x -100 stops at the left border and z 9000 at the top one.
    struct Case {
        Vec3 world;
        Vec3 map;
    } const cases[] = {
        {{4000, 30, 3200}, {0, 0, 0}},
        {{400, 30, 0}, {-450.7f, -403.5f, 0}},
        {{7600, 30, 6400}, {450.7f, 403.5f, 0}},
        {{-100, 30, 9000}, {-450.7f, 403.5f, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 at = panel.MapPosition(c.world);
        EXPECT_NEAR(at.x, c.map.x, 1e-3f) << c.world.x;
        EXPECT_NEAR(at.y, c.map.y, 1e-3f) << c.world.z;
    }
    // With maxX equal to minX the range has no width to divide by; the left border is expected
    // instead of a value that is not a number.
    panel.maxX = panel.minX;
    EXPECT_NEAR(panel.MapPosition({4000, 30, 3200}).x, -450.7f, 1e-3f);
}

TEST_F(DeathPanelTest, WithoutBagsOnlyTheRandomPointIsOfferedAndSendsOneCommand) {
    DeathPanelScript& panel = Die();
    EXPECT_TRUE(panel.activeSleepingBagsList.empty());
    EXPECT_EQ(panel.causeOfDeathText->text, "Fall");
    SentRespawn& sent = Recorder(panel);
    // Nothing is chosen when it opens: the button waits, and a press sends nothing.
    EXPECT_FALSE(panel.toggleOnRandomPoint->IsOn());
    EXPECT_FALSE(ButtonReady(panel));
    Press(panel);
    EXPECT_TRUE(sent.sent.empty());
    // The rest of the test keeps using `panel`, so it stops here if the press closed or replaced
    // it.
    ASSERT_EQ(LatestPanel(phone), &panel);

    engine::GameObject& wait = phone.CreateObject("LoadingWait");
    // Starts inactive, so finding it active at the end shows that the press switched it on.
    wait.SetActive(false);
    LoadingSceneManager::Instance(phone)->BasicLoadingWait = &wait;
    panel.toggleOnRandomPoint->SetIsOn(true);
    join.Cluster().Step();
    EXPECT_TRUE(ButtonReady(panel));
    // Copied before the press, because the panel and its list are gone afterwards.
    const std::vector<Vec3> points = panel.vectorList;
    Press(panel);  // the panel goes with the request
    // No bag was chosen, so no cool-down request follows the spawn.
    EXPECT_EQ(sent.sent, std::vector<std::string>{"spawn"});
    // The point is picked at random, so the test asks for membership in the list, not for a
    // particular point.
    EXPECT_NE(std::find(points.begin(), points.end(), sent.at), points.end());
    EXPECT_EQ(LatestPanel(phone), nullptr);
    EXPECT_TRUE(wait.ActiveSelf());
}

TEST_F(DeathPanelTest, OnlyAFreeBagIsChoosableAndTheChosenIconTurnsGreenInTheSameFrame) {
    engine::GameObject& free = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    // Placed with 3 seconds left to cool, which makes it the locked second entry; the bag above is
    // free and comes first.
    PlaceBag(join, 0, Vec3(1100, 30, 1000), 3);
    DeathPanelScript& panel = Die();
    ASSERT_EQ(panel.activeSleepingBagsList.size(), 2u);
    EXPECT_TRUE(Choosable(panel, 0));
    EXPECT_FALSE(Choosable(panel, 1));
    EXPECT_EQ(Tint(panel, 0), engine::Color::White());

    // The cooling bag's toggle counts down and unlocks at 0.
    std::vector<std::string> shown{Countdown(panel, 1)};
    for (int second = 0; second < 3; ++second) {
        join.Cluster().Advance(1);
        shown.push_back(Countdown(panel, 1));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3s", "2s", "1s", "0s"}));
    EXPECT_TRUE(Choosable(panel, 1));

    Toggle(panel, 0).SetIsOn(true);
    join.Cluster().Step();
    // One frame after the toggle changed, the tint has followed, and the other entry keeps its
    // white.
    EXPECT_EQ(Tint(panel, 0), DeathPanelScript::SelectedTint);
    EXPECT_EQ(Tint(panel, 1), engine::Color::White());
    panel.toggleOnRandomPoint->SetIsOn(true);  // the group keeps one choice
    join.Cluster().Step();
    EXPECT_FALSE(Toggle(panel, 0).IsOn());
    EXPECT_EQ(Tint(panel, 0), engine::Color::White());

    // The random point took the choice away above, so the bag has to be chosen again before the
    // press.
    Toggle(panel, 0).SetIsOn(true);
    join.Cluster().Step();
    SentRespawn& sent = Recorder(panel);
    Press(panel);
    // The spawn goes out first and the cool-down second, carrying the net id of the chosen bag and
    // not of the other one.
    EXPECT_EQ(sent.sent,
              (std::vector<std::string>{"spawn", "cool-down " + std::to_string(NetIdOf(free))}));
    EXPECT_EQ(sent.at, free.GetTransform().Position() + kRaise);
}

// The respawn at a bag through the panel: the new character stands there, the bag cools down,
// and a death 30 s later shows it locked at about 90 s.
TEST_F(DeathPanelTest, ABagRespawnCoolsTheBagAndADeathSoonAfterShowsItsCountdown) {
    engine::GameObject& bag = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    DeathPanelScript& panel = Die();
    Toggle(panel, 0).SetIsOn(true);
    join.Cluster().Step();
    Press(panel);
    ASSERT_TRUE(join.WaitForCharacter(0));
    EXPECT_EQ(join.Body(0)->GetTransform().Position(), bag.GetTransform().Position() + kRaise);
    // Accepts 118 to 120, which leaves room for the time that passes until the character arrives.
    EXPECT_NEAR(bag.GetComponent<SleepingBagInfo>()->coolDownTime, 119, 1);

    join.Cluster().Advance(30);
    DeathPanelScript& again = Die();
    // stoi stops at the first character that is not a digit, so "89s" gives 89.
    const int shown = std::stoi(Countdown(again, 0));
    // About 119 less the 30 seconds lived is 89; the wider margin also covers the time of the
    // death and the rounding to whole seconds.
    EXPECT_NEAR(shown, 89, 1.5);
    EXPECT_FALSE(Choosable(again, 0));
    // Advancing by exactly the number shown must bring the text to 0 and unlock the entry.
    join.Cluster().Advance(shown);
    EXPECT_EQ(Countdown(again, 0), "0s");
    EXPECT_TRUE(Choosable(again, 0));
}

TEST_F(DeathPanelTest, TheServerCoolsTheChosenBagEvenWithoutTheRequest) {
    engine::GameObject& bag = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    Die();
    // Sent through the player object without touching the panel, so no cool-down request goes
    // along. The server has to find the bag from the position alone, which is why the raise is
    // added.
    join.ClientManager(0)->SendSpawnCharacterOnTargetPosition(
        "Player0", bag.GetTransform().Position() + kRaise);
    ASSERT_TRUE(join.WaitForCharacter(0));
    EXPECT_NEAR(bag.GetComponent<SleepingBagInfo>()->coolDownTime, 119, 1);
}

TEST_F(DeathPanelTest, ABagDestroyedAfterThePanelStillRespawnsThePlayerAtItsPlace) {
    engine::GameObject& bag = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    // Taken by value, since `bag` must not be read once it is destroyed.
    const Vec3 place = bag.GetTransform().Position();
    DeathPanelScript& panel = Die();
    join.Server().Destroy(&bag);
    // The record forgets the bag as well, while the panel opened earlier still lists it and can
    // send its place.
    join.Record(0)->sleepingBagsHashList.clear();
    join.Cluster().Step();
    Toggle(panel, 0).SetIsOn(true);
    join.Cluster().Step();
    Press(panel);
    ASSERT_TRUE(join.WaitForCharacter(0));
    EXPECT_EQ(join.Body(0)->GetTransform().Position(), place + kRaise);
}

// A refused respawn brings a fresh panel (at most one a second), so the player is never left
// with neither a panel nor a character.
TEST_F(DeathPanelTest, ARefusedRespawnGetsAFreshPanel) {
    // With 60 seconds left to cool, this bag's own raised position is the first refused request
    // below; the other two positions belong to no bag.
    PlaceBag(join, 0, Vec3(1000, 30, 1000), 60);
    Die();
    PlayerManager* own = join.ClientManager(0);
    const auto panels = [&] { return phone.FindObjectsOfType<DeathPanelScript>().size(); };
    // The panel from the death is counted here, so the checks below measure only what the refusals
    // add.
    const std::size_t before = panels();
    for (const Vec3& at : {Vec3(1000, 30.1f, 1000), Vec3(5, 5, 5), Vec3(6, 6, 6)})
        own->SendSpawnCharacterOnTargetPosition("Player0", at);
    join.Cluster().Advance(0.5);
    // Three refusals in the same moment add one panel, not three.
    EXPECT_EQ(panels(), before + 1);
    EXPECT_EQ(join.Body(0), nullptr);
    // With the 0.5 s above this makes 1.1 s since the burst, past the one-second limit, so the
    // next refusal gets its own panel.
    join.Cluster().Advance(0.6);
    own->SendSpawnCharacterOnTargetPosition("Player0", Vec3(5, 5, 5));
    join.Cluster().Advance(0.5);
    EXPECT_EQ(panels(), before + 2);
}

TEST_F(DeathPanelTest, ALivingPlayerCannotCoolItsBagsDown) {
    engine::GameObject& bag = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    join.ClientManager(0)->SendCallStartCoolDownSleepingBag(NetIdOf(bag));
    // A cool-down started by the command would still read about 119 after this second, so 0 means
    // the server ignored it.
    join.Cluster().Advance(1);
    EXPECT_EQ(bag.GetComponent<SleepingBagInfo>()->coolDownTime, 0);
}

}  // namespace
}  // namespace game::test
