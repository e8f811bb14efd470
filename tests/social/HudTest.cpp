// The kill feed and the name tags on a phone, on the shipped character.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/player/KillChatManager.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/ui/EnemyNameTag.hpp"
#include "tests/social/SocialCluster.hpp"

namespace game::test {
namespace {

using engine::Vec3;

TEST(KillFeed, ALineShowsForTwoAndAHalfSeconds) {
    SocialCluster w(1);
    KillChatManager& feed = w.Phone<KillChatManager>(0);
    feed.AddNewKillMassage("Player1 kill Player0");
    w.Cluster().Advance(0.5);
    feed.AddNewKillMassage("Fall Player0");
    ASSERT_EQ(feed.killChatPanel->ChildCount(), 2u);
    EXPECT_EQ(feed.killChatPanel->Child(0)->GetComponent<engine::Text>()->text,
              "Player1 kill Player0");
    w.Cluster().Advance(2.1);  // 2.6 s after the first line, 2.1 s after the second
    EXPECT_EQ(feed.killLines, std::vector<std::string>{"Fall Player0"});
    w.Cluster().Advance(0.5);
    EXPECT_TRUE(feed.killLines.empty());
    EXPECT_EQ(feed.killChatPanel->ChildCount(), 0u);
}

// The lines on the feeds a phone has on screen.
std::vector<std::string> ShownKillLines(engine::World& phone) {
    std::vector<std::string> shown;
    for (KillChatManager* feed : phone.FindObjectsOfType<KillChatManager>(true))
        if (feed->killChatPanel && feed->killChatPanel->ActiveInHierarchy())
            shown.insert(shown.end(), feed->killLines.begin(), feed->killLines.end());
    return shown;
}

// A death as each phone's screen shows it, from the server's own text: while the line lasts,
// and after its 2.5 s, also once the victim's body is gone.
TEST(KillFeed, TheLineShowsOnThePhoneOfTheCharacterThatCarriedIt) {
    struct Case {
        const char* what;
        std::size_t sender, victim;
        int dmg;
        const char* cause;
        std::vector<std::string> shown[3];
    };
    const Case cases[] = {
        {"a punch, its cause forged", 0, 1, 4, "Player2 kill", {{"Player0 kill Player1"}, {}, {}}},
        {"a fall", 1, 1, 4, "Fall", {{}, {"Fall Player1"}, {}}},
        {"the suicide button",
         1,
         1,
         4,
         "unknown force kill",
         {{}, {"unknown force kill Player1"}, {}}},
    };
    for (const Case& c : cases) {
        SocialCluster w(3);
        for (std::size_t i = 0; i < 3; ++i) w.MakeLocal(i);
        w.Join().Record(static_cast<int>(c.victim))->health = 4;
        w.SendRaw<MobileCharacterController>(c.sender, "CmdIntermediary",
                                             Args(c.dmg, w.BodyId(c.victim), std::string(c.cause)));
        w.Cluster().Advance(0.2);
        ASSERT_EQ(w.Own(c.victim), nullptr) << c.what;
        w.Cluster().Advance(2.0);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(ShownKillLines(w.Client(i)), c.shown[i]) << c.what << ", phone " << i;
        w.Cluster().Advance(0.5);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(ShownKillLines(w.Client(i)).empty()) << c.what << ", phone " << i;
            for (engine::GameObject* root : w.Client(i).RootObjects())
                EXPECT_NE(root->Name(), "KillFeed") << c.what << ", phone " << i;
        }
    }
}

// Phone 0 looks from its camera at the copy of player 1's character.
class NameTags : public ::testing::Test {
protected:
    NameTags() : w(2) {
        engine::GameObject& own = *w.Own(0);
        camera = own.FindChild("PlayerCamera");
        camera->SetActive(true);
        own.FindChild("PlayerCanvas")->SetActive(true);
        tag = w.Cluster().OnClient<EnemyNameTag>(0, w.BodyId(1));
        tag->uiCanvas = own.FindChild("PlayerCanvas")->GetComponent<engine::Canvas>();
        tag->mainCamera = camera->GetComponent<engine::Camera>();
        tag->teamPanelScript = own.GetComponent<TeamPanelScript>();
        eye = own.GetTransform().Position() + Vec3(0, 30, 0);
        // The test places both: the copy no longer follows the relayed pose, the camera no
        // longer the falling body.
        tag->GetGameObject().GetComponent<engine::MyTransformSync>()->SetEnabled(false);
        camera->SetParent(nullptr, true);
    }
    // Player 1 `ahead` units in front of the camera (behind it when negative), on every copy.
    void PlaceAhead(float ahead) {
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().SetRotation(engine::Identity());
        tag->GetTransform().SetPosition(eye + Vec3(0, 0, ahead));
        w.Cluster().Step();
    }
    engine::GameObject& Wall(float ahead) {
        engine::GameObject& wall = w.Client(0).CreateObject("Wall");
        wall.SetLayer(engine::Layers::Block);
        wall.GetTransform().SetPosition(eye + Vec3(0, 1, ahead));
        wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(20, 20, 1));
        return wall;
    }
    // "" hidden, else "white" or "green".
    std::string Shown() {
        engine::Text* text = tag->nameTagText.Get();
        if (!text || !text->GetGameObject().ActiveSelf()) return "";
        if (text->color == engine::Color(1, 1, 1, 1)) return "white";
        if (text->color == engine::Color(0, 1, 0, 1)) return "green";
        return "other";
    }

    SocialCluster w;
    engine::GameObject* camera = nullptr;
    EnemyNameTag* tag = nullptr;
    Vec3 eye{0};
};

TEST_F(NameTags, OthersShowWhiteWithinTwentyUnitsInSightTeammatesGreenInFront) {
    tag->InstantiateEnemyName("Player1", false);
    ASSERT_TRUE(tag->nameTagText);
    EXPECT_EQ(tag->nameTagText->text, "Player1");
    // The canvas's first child, drawn behind the rest of the HUD.
    EXPECT_EQ(tag->uiCanvas->GetGameObject().Child(0), &tag->nameTagText->GetGameObject());
    EXPECT_EQ(GameMultiplayerManager::Instance(w.Client(0))->activeEnemyNameTags.size(), 1u);

    struct Case {
        const char* what;
        float ahead;
        bool wall;
        const char* other;
        const char* teammate;
    };
    const Case cases[] = {
        {"at 20 units", 20, false, "white", "green"},
        {"at 20.1 units", 20.1f, false, "", "green"},
        {"behind a wall", 15, true, "", "green"},
        {"behind the camera", -5, false, "", ""},
    };
    for (const Case& c : cases) {
        engine::GameObject* wall = c.wall ? &Wall(8) : nullptr;
        for (bool teammate : {false, true}) {
            tag->teammate = teammate;
            PlaceAhead(c.ahead);
            EXPECT_EQ(Shown(), teammate ? c.teammate : c.other) << c.what << " " << teammate;
        }
        if (wall) w.Client(0).Destroy(wall);
    }
    // The character's own colliders (its hit boxes are children) never hide its tag.
    engine::GameObject& box = w.Client(0).CreateObject("HitBox");
    box.SetLayer(engine::Layers::Block);
    box.SetParent(&tag->GetGameObject(), false);
    box.GetTransform().SetLocalPosition(Vec3(0, 1.5f, -1));
    box.AddComponent<engine::BoxCollider>().SetSize(Vec3(3, 3, 0.5f));
    tag->teammate = false;
    PlaceAhead(10);
    EXPECT_EQ(Shown(), "white");
}

TEST_F(NameTags, TheTeamMarksAndUnmarksTeammates) {
    tag->InstantiateEnemyName("Player1", false);
    Wall(8);
    w.Hub().CreateTeam("account0");
    w.Hub().AddMember("account0", w.Hub().ByAccountId("account1"));
    w.Cluster().Advance(0.3);
    PlaceAhead(15);
    EXPECT_TRUE(tag->teammate);
    EXPECT_EQ(Shown(), "green");
    w.Hub().RemoveTeam("account0");
    w.Cluster().Advance(0.3);
    EXPECT_FALSE(tag->teammate);
    PlaceAhead(10);
    EXPECT_EQ(Shown(), "");  // white now, and the wall hides it
}

TEST_F(NameTags, WithoutACanvasTheTagIsNotMadeButKeepsItsMark) {
    tag->uiCanvas = {};
    tag->InstantiateEnemyName("Player1", true);
    EXPECT_TRUE(w.Client(0).GetLog().Contains("UI Canvas не установлен!"));
    EXPECT_TRUE(tag->teammate);
    EXPECT_FALSE(tag->nameTagText);
    EXPECT_TRUE(GameMultiplayerManager::Instance(w.Client(0))->activeEnemyNameTags.empty());
}

}  // namespace
}  // namespace game::test
