// The area rule as a phone asks it: cabinets and blocks of the player, of strangers and of
// nobody around the aimed point, answered for the account bound to the phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingInspection.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {
namespace {

// What the phone is told about the aimed point. Enemy outranks Mine when both kinds of owner are
// in range.
enum class Area { Free, Mine, Enemy };

struct Thing {
    std::string key;  // a block's key, or "Deploy_Cabinet"
    engine::Vec3 at;
    // The real account is known once the cluster runs, so Put replaces "me" with it. Other names
    // are used as they stand, and an empty one means no owner.
    std::string owner;                    // "me" is the asking phone's account
    std::vector<std::string> authorised;  // a cabinet's additional accounts
};

struct AreaCase {
    std::string what;
    std::vector<Thing> around;
    engine::Vec3 point;
    Area answer;
};

// Distances run along z. In the second case the point is at 5, so the player's cabinet at 8 is 3 m
// away and the stranger's at 30 is 25 m away, still within 26. A stranger's block counts from 15
// m, while the player's own block does not count from 7 m.
const std::vector<AreaCase> kCases = {
    {"nothing around", {}, {0, 0, 5}, Area::Free},
    {"a stranger's cabinet within 26 m beats the player's nearer one",
     {{"Deploy_Cabinet", {0, 0, 8}, "me"}, {"Deploy_Cabinet", {0, 0, 30}, "stranger"}},
     {0, 0, 5},
     Area::Enemy},
    {"the player's own blocks more than 2 m away leave it free",
     {{"Block_Foundation", {0, 0.5f, 12}, "me"}},
     {0, 0, 5},
     Area::Free},
    {"one of the player's blocks within 2 m makes it mine",
     {{"Block_Foundation", {0, 0.5f, 6}, "me"}},
     {0, 0.5f, 5},
     Area::Mine},
    {"ownerless cabinets and blocks count for nothing",
     {{"Deploy_Cabinet", {0, 0, 8}, ""}, {"Block_Foundation", {0, 0.5f, 6}, ""}},
     {0, 0.5f, 5},
     Area::Free},
    {"a stranger's block is an enemy's",
     {{"Block_Foundation", {0, 0.5f, 20}, "stranger"}},
     {0, 0, 5},
     Area::Enemy},
    {"a stranger's cabinet that authorised the player is the player's",
     {{"Deploy_Cabinet", {0, 0, 10}, "stranger", {"me"}}},
     {0, 0, 5},
     Area::Mine},
};

class AreaRuleTest : public ::testing::Test {
protected:
    PlaceCluster cluster;

    // Blocks get their owner as they are spawned. A cabinet gets it on its component afterwards,
    // so its accounts must be filled in before time runs on and the cabinet acts on them.
    void Put(const Thing& thing) {
        const std::string owner = thing.owner == "me" ? cluster.Account() : thing.owner;
        if (thing.key != "Deploy_Cabinet") {
            cluster.SpawnBlock(thing.key, thing.at, 0, owner);
            return;
        }
        engine::GameObject* object =
            engine::NetworkServer::Of(cluster.Server())
                .Spawn(thing.key, thing.at, engine::Identity(), {.hidden = true});
        auto* area = object->GetComponent<BuildingAreaScript>();
        area->ownerAccountID = owner;
        for (const std::string& id : thing.authorised)
            area->additionalAuthorized.push_back(id == "me" ? cluster.Account() : id);
        cluster.Run(0.5);
    }
    // Only sends the question. The cluster has to run before Answer can see the result.
    void Ask(const engine::Vec3& p) {
        cluster.Send<BuildingInspection>("CmdCheckBuildRules", Args(p.x, p.y, p.z));
    }
    BuildingInspection& Phone() {
        return *cluster.Nodes().Body(0)->GetComponent<BuildingInspection>();
    }
    Area Answer() {
        const BuildingInspection& phone = Phone();
        // The phone keeps the answer as three flags, and exactly one may be set; without this
        // check, a phone with none set would pass for Free.
        EXPECT_EQ(int(phone.freeArea) + int(phone.myArea) + int(phone.enemyArea), 1);
        return phone.enemyArea ? Area::Enemy : phone.myArea ? Area::Mine : Area::Free;
    }
};

TEST_F(AreaRuleTest, AnswersByTheOwnersAround) {
    for (const AreaCase& c : kCases) {
        SCOPED_TRACE(c.what);
        engine::NetworkServer& server = engine::NetworkServer::Of(cluster.Server());
        // The cases share one cluster, so whatever the previous one put up is destroyed first, and
        // the short run lets the removals take effect before new things are placed.
        for (BlockInfo* block : cluster.Blocks()) server.Destroy(block->GetGameObject());
        for (ObjectInfo* object : cluster.Objects()) server.Destroy(object->GetGameObject());
        cluster.Run(0.2);
        for (const Thing& thing : c.around) Put(thing);
        Ask(c.point);
        cluster.Run(0.3);
        EXPECT_EQ(Answer(), c.answer);
    }
}

TEST_F(AreaRuleTest, AFloodIsAnsweredForItsLatestPointAndFarPointsNotAtAll) {
    Put({"Block_Foundation", {0, 0.5f, 20}, "stranger"});
    Ask({0, 0, -8});
    cluster.Run(0.3);
    // A known starting point: z = -8 is 28 m from the block at 20, so the later change to Enemy
    // must come from the flood's last question.
    ASSERT_EQ(Answer(), Area::Free);
    // A hundred in one frame, the last one beside the stranger's block.
    for (int i = 0; i < 99; ++i) Ask({0, 0, -8});
    Ask({0, 0, 5});
    cluster.Run(0.3);
    EXPECT_EQ(Answer(), Area::Enemy);
    // Sets the phone back to Free by hand. The next point lies right at the stranger's block,
    // where an answer would be Enemy, so a phone that stays Free shows that none came.
    Phone().enemyArea = false;
    Phone().freeArea = true;
    // Out of reach: the server does not look for bases far from the player.
    Ask({0, 0, 20});
    cluster.Run(0.3);
    EXPECT_EQ(Answer(), Area::Free);
}

}  // namespace
}  // namespace game::test
