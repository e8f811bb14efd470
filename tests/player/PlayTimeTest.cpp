// The play-time counter of the owner's vitals against the real backend: every 300 s after the
// end of loading the signed-in user's "totalGameTime" grows by 5; failures are only logged.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "tests/netmanager/SharedBackend.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {
namespace {

using namespace netmanager_test;

// One phone with a backend client, signed up with a profile.
struct PlayTimeTest : ::testing::Test {
    NodeCluster nodes{1, {}};
    std::unique_ptr<backend::BackendClient> client;  // goes before the cluster's worlds
    std::string uid;

    void SetUp() override {
        engine::World& phone = nodes.Client(0);
        client = MakeClient(phone, SharedBackend().Port());
        BackendAccess::Use(phone, client.get());
        uid = SignUp(phone, *client, FreshEmail("time"));
        ASSERT_FALSE(uid.empty());
        const auto created = Await<nlohmann::json>(phone, [&](auto done) {
            client->Call("profile.create", {{"nickname", FreshName("t")}}, {}, done);
        });
        ASSERT_TRUE(created.Ok());
    }
    void TearDown() override { BackendAccess::Use(nodes.Client(0), nullptr); }

    std::string Path() const { return "users/" + uid + "/totalGameTime"; }
    void Store(const nlohmann::json& value) {
        ASSERT_TRUE(Write(nodes.Client(0), *client, Path(), value));
    }
    std::optional<nlohmann::json> Stored() { return Read(nodes.Client(0), *client, Path()); }
    // Steps the cluster until the phone's log holds `line`.
    bool LogReaches(const std::string& line) {
        return PumpUntil([&] { nodes.Cluster().Step(); },
                         [&] { return nodes.Client(0).GetLog().Contains(line); });
    }
};

TEST_F(PlayTimeTest, EveryFiveMinutesAfterLoadingAddFiveMinutes) {
    Store(95);
    nodes.Cluster().Advance(Indicators::PlayTimePeriod);  // before the end of loading: nothing
    nodes.Body(0)->GetComponent<ScriptsSettings>()->EnableBasicScripts();
    nodes.Cluster().Advance(Indicators::PlayTimePeriod - 1);
    EXPECT_EQ(Stored(), nlohmann::json(95));
    nodes.Cluster().Advance(1.5);
    ASSERT_TRUE(LogReaches("Total game time updated successfully."));
    EXPECT_EQ(Stored(), nlohmann::json(100));

    // A profile without the value: logged every period, nothing made.
    Store(nullptr);
    nodes.Cluster().Advance(Indicators::PlayTimePeriod);
    ASSERT_TRUE(LogReaches("No data found for totalGameTime."));
    EXPECT_FALSE(Stored().has_value());

    // A value that is not an integer stays as it was.
    Store("ninety");
    nodes.Cluster().Advance(Indicators::PlayTimePeriod);
    ASSERT_TRUE(LogReaches("Error updating totalGameTime: "));
    EXPECT_EQ(Stored(), nlohmann::json("ninety"));
}

TEST(PlayTimeWithoutUserTest, IsOnlyLogged) {
    NodeCluster nodes{1, {}};
    nodes.Body(0)->GetComponent<ScriptsSettings>()->EnableBasicScripts();
    nodes.Cluster().Advance(Indicators::PlayTimePeriod + 1);
    EXPECT_TRUE(nodes.Client(0).GetLog().Contains("No user is currently signed in."));
}

}  // namespace
}  // namespace game::test
