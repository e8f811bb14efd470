// The vitals: the server's record is the only place they change, the owner's phone shows them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

TEST(VitalsTest, ChangesAreCappedAt100AndReachOnlyTheOwner) {
    enum class Vital { Health, Food, Water };
    struct Case {
        const char* what;
        float start;  // the vital before, on the server and on the phone
        Vital vital;
        float change;
        float after;
        float bar;  // the vital's bar on the owner's phone afterwards
    };
    // Health's bar follows the value below zero, so 20 - 50 gives -30 and a bar of -0.3. Food and
    // water keep the bar they had before the change once the value is zero or less: 50 - 70 leaves
    // 0.5, and 30 - 30 leaves 0.3 although the value shown is 0. Gains stop at 100, so 95 + 10
    // fills the bar to 1.
    const Case cases[] = {
        {"health 90 + 30", 90, Vital::Health, 30, 100, 1},
        {"health below 0 does not kill", 20, Vital::Health, -50, -30, -0.3f},
        {"food eaten", 40, Vital::Food, 25, 65, 0.65f},
        {"hunger below 0 keeps the bar", 50, Vital::Food, -70, -20, 0.5f},
        {"thirst below 0 keeps the bar", 30, Vital::Water, -30, 0, 0.3f},
        {"water drunk past full", 95, Vital::Water, 10, 100, 1},
    };
    NodeCluster nodes{2, {}};
    nodes.Body(0)->GetComponent<ScriptsSettings>()->EnableBasicScripts();  // the end of loading
    Indicators& server = *nodes.ServerBody(0)->GetComponent<Indicators>();
    Indicators& phone = *nodes.Body(0)->GetComponent<Indicators>();
    ASSERT_TRUE(server.currentPlayerInfo);
    PlayerInfo& record = *server.currentPlayerInfo;
    for (const Case& c : cases) {
        // Starts each case with all three full, so a change that spills into another vital shows
        // up as a value other than 100.
        record.health = record.hunger = record.thirst = Indicators::MaxValue;
        float PlayerInfo::*field = c.vital == Vital::Health ? &PlayerInfo::health
                                   : c.vital == Vital::Food ? &PlayerInfo::hunger
                                                            : &PlayerInfo::thirst;
        record.*field = c.start;
        // Writing to the record sends nothing by itself. The start value must reach the phone
        // first, because the cases that keep the bar compare against the bar it set.
        server.SendIndicatorsValue();
        nodes.Cluster().Advance(0.2);
        switch (c.vital) {
            case Vital::Health:
                server.ChangeHealthAmount(c.change);
                break;
            case Vital::Food:
                server.ChangeFoodAmount(c.change);
                break;
            case Vital::Water:
                server.ChangeWaterAmount(c.change);
                break;
        }
        nodes.Cluster().Advance(0.2);
        EXPECT_FLOAT_EQ(record.*field, c.after) << c.what;
        // Both arrays follow the order of Vital, whose value is used as the index; a reordered
        // enum would compare the wrong vital.
        const float shown[] = {phone.healthAmount, phone.foodAmount, phone.waterAmount};
        const float bars[] = {phone.healthBar, phone.foodBar, phone.waterBar};
        const auto at = static_cast<std::size_t>(c.vital);
        EXPECT_FLOAT_EQ(shown[at], c.after) << c.what;
        EXPECT_FLOAT_EQ(bars[at], c.bar) << c.what;
        for (std::size_t other = 0; other < 3; ++other) {
            if (other == at) continue;
            EXPECT_FLOAT_EQ(shown[other], Indicators::MaxValue) << c.what;
        }
    }
    // The observer's copy of that character never receives them.
    for (Indicators* copy : nodes.Client(1).FindObjectsOfType<Indicators>(true))
        EXPECT_FLOAT_EQ(copy->healthAmount, Indicators::MaxValue);
}

TEST(VitalsTest, TheOwnerAsksForItsValuesWhenLoadingEnds) {
    NodeCluster nodes{1, {}};
    Indicators& phone = *nodes.Body(0)->GetComponent<Indicators>();
    PlayerInfo& record = *nodes.ServerBody(0)->GetComponent<Indicators>()->currentPlayerInfo;
    // Changed on the record without a send, so the phone can learn of the 42 only by asking.
    record.hunger = 42;
    nodes.Cluster().Advance(0.5);
    EXPECT_FLOAT_EQ(phone.foodAmount, Indicators::MaxValue);
    // The answer carries the record, not the phone's start values; later activations ask no more.
    nodes.Body(0)->GetComponent<ScriptsSettings>()->EnableBasicScripts();
    nodes.Cluster().Advance(0.2);
    EXPECT_FLOAT_EQ(phone.foodAmount, 42);
    record.hunger = 7;
    // Switching the component off makes the next call a real second activation. The 7 is not
    // pushed either, so a phone still at 42 shows that it did not ask again.
    phone.SetEnabled(false);
    nodes.Body(0)->GetComponent<ScriptsSettings>()->EnableBasicScripts();
    nodes.Cluster().Advance(0.2);
    EXPECT_FLOAT_EQ(phone.foodAmount, 42);
    // The same request sent by hand brings the 7, so the server does still answer, and the 42
    // above came from the phone staying silent.
    nodes.SendRaw<Indicators>(0, "CmdGetMyIndicatorsValue", Args());
    nodes.Cluster().Advance(0.2);
    EXPECT_FLOAT_EQ(phone.foodAmount, 7);
}

}  // namespace game::test
