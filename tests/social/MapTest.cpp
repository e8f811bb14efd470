// The minimap, the full map and its zoom, on the shipped character and settings screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/ui/FullMapMarker.hpp"
#include "game/ui/MapController.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "tests/social/SocialCluster.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// The turn in (-180, 180].
float Wrapped(float degrees) {
    // fmod keeps the sign and gives a value strictly between -360 and 360, so one correction is
    // enough: 270 becomes -90, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

TEST(Map, ThePlayersPlaceAndHeadingOnBothMaps) {
    SocialCluster w(1);
    engine::GameObject& body = *w.Own(0);
    ASSERT_NE(body.GetComponent<FullMapMarker>(), nullptr);
    FullMapMarker& marker = *body.GetComponent<FullMapMarker>();
    marker.SetEnabled(true);  // as the loading sequence does
    marker.OpenFullMap();
    struct Case {
        float x, z, yaw;
        Vec2 miniMap, fullMapIcon;
        float turn;  // of both icons
    };
    // The maps cover x from 400 to 7600 and z from 0 to 6400 around the centre (4000, 3200). At x
    // 2200 the player is half way to the left edge: (2200 - 4000) / 3600 = -0.5. The full map
    // moves the icon, -0.5 * 450.7 = -225.35, while the minimap slides the map the other way under
    // its icon, 0.5 * 1875 = 937.5. The icons turn against the yaw, so 270 gives -270, which is
    // the same as 90.
    const Case cases[] = {
        {4000, 3200, 0, {0, 0}, {0, 0}, 0},
        {400, 0, 90, {1875, 1678.5f}, {-450.7f, -403.5f}, -90},
        {7600, 6400, 270, {-1875, -1678.5f}, {450.7f, 403.5f}, 90},
        {-100, 9000, 45, {1875, -1678.5f}, {-450.7f, 403.5f}, -45},  // clamped to the edge
        {2200, 4800, 180, {937.5f, -839.25f}, {-225.35f, 201.75f}, 180},
    };
    for (const Case& c : cases) {
        body.GetTransform().SetPosition(Vec3(c.x, 30, c.z));
        body.GetTransform().SetRotation(engine::EulerDegrees(0, c.yaw, 0));
        w.Cluster().Step();
        EXPECT_NEAR(marker.fullMapForMask->anchoredPosition.x, c.miniMap.x, 0.01f) << c.x;
        EXPECT_NEAR(marker.fullMapForMask->anchoredPosition.y, c.miniMap.y, 0.01f) << c.z;
        EXPECT_NEAR(marker.characterIconOnFullMap->anchoredPosition.x, c.fullMapIcon.x, 0.01f);
        EXPECT_NEAR(marker.characterIconOnFullMap->anchoredPosition.y, c.fullMapIcon.y, 0.01f);
        // The difference is wrapped, not the angles, so a rotation reported as -180 or 180, or as
        // 270 or -90, counts as the same heading.
        EXPECT_NEAR(Wrapped(marker.characterIconOnMiniMap->Rotation() - c.turn), 0, 0.01f) << c.yaw;
        EXPECT_NEAR(Wrapped(marker.characterIconOnFullMap->Rotation() - c.turn), 0, 0.01f) << c.yaw;
    }
    // Both maps off: nothing moves.
    marker.CloseFullMap();
    marker.SetOffMiniMap();
    EXPECT_FALSE(marker.mainMiniMapPanel->ActiveSelf());
    EXPECT_FALSE(marker.fullMiniMapPanel->ActiveSelf());
    // The last case left the map at (937.5, -839.25). The centre set next would bring it to (0,
    // 0), so an unchanged value proves that the update is skipped.
    const Vec2 was = marker.fullMapForMask->anchoredPosition;
    body.GetTransform().SetPosition(Vec3(4000, 30, 3200));
    w.Cluster().Step();
    EXPECT_EQ(marker.fullMapForMask->anchoredPosition, was);
}

TEST(Map, TheSettingsScreensChoiceSwitchesTheMinimap) {
    SocialCluster w(1);
    FullMapMarker& marker = *w.Own(0)->GetComponent<FullMapMarker>();
    // Must cope with a missing settings screen and leave the current choice as it is.
    marker.CheckMiniMapSettings();  // no settings screen yet: nothing
    EXPECT_TRUE(marker.activeMiniMap);
    ASSERT_TRUE(engine::Assets::Of(w.Client(0)).Instantiate("SettingsCanvas"));
    // The new screen gets a step to start before its instance is looked up.
    w.Cluster().Step();
    SettingsCanvas* settings = SettingsCanvas::Instance(w.Client(0));
    ASSERT_TRUE(settings && settings->miniMapDisable && settings->miniMapEnable);
    settings->miniMapDisable->SetIsOn(true);
    // The toggle alone is not expected to change the map; this call reads the choice and applies
    // it to the flag and the panel.
    marker.CheckMiniMapSettings();
    EXPECT_FALSE(marker.activeMiniMap);
    EXPECT_FALSE(marker.mainMiniMapPanel->ActiveSelf());
    // The two choices are one group: choosing "enable" clears "disable".
    settings->miniMapEnable->SetIsOn(true);
    EXPECT_FALSE(settings->miniMapDisable->IsOn());
    marker.CheckMiniMapSettings();
    EXPECT_TRUE(marker.activeMiniMap);
    EXPECT_TRUE(marker.mainMiniMapPanel->ActiveSelf());
}

TEST(Map, ZoomStopsAtTheSmallestScale) {
    SocialCluster w(1);
    w.MakeLocal(0);
    w.Own(0)->GetComponent<FullMapMarker>()->OpenFullMap();  // its controller wakes
    w.Cluster().Step();
    MapController& map = *w.Own(0)->GetComponentInChildren<MapController>(true);
    // Fatal, because the cases below use these references without a check.
    ASSERT_TRUE(map.mapTransform && map.zoomSlider && map.zoomInButton && map.zoomOutButton);
    engine::Transform& scale = map.mapTransform->GetGameObject().GetTransform();
    struct Case {
        float from;
        const char* presses;  // "+" zoom in, "-" zoom out, on the buttons
        float to;
    };
    // One press changes the scale by 0.5. From 1, "++" gives 2, and from 3, "--" gives 2. From 1.2
    // a press would give 0.7, below the smallest scale, so it stops at 1.
    const Case cases[] = {{1, "-", 1}, {1, "++", 2}, {1.5f, "-", 1}, {1.2f, "-", 1}, {3, "--", 2}};
    for (const Case& c : cases) {
        // Sets the start directly, so no case depends on where the one before it ended.
        scale.SetLocalScale(Vec3(c.from));
        for (const char* p = c.presses; *p; ++p)
            (*p == '+' ? map.zoomInButton : map.zoomOutButton)->Click();
        EXPECT_FLOAT_EQ(scale.LocalScale().x, c.to) << c.from << c.presses;
        EXPECT_FLOAT_EQ(scale.LocalScale().y, c.to) << c.from << c.presses;
    }
    // The slider's authored range never goes below the smallest scale.
    for (float value : {map.zoomSlider->maxValue, map.zoomSlider->minValue}) {
        map.zoomSlider->SetValue(value);
        EXPECT_FLOAT_EQ(scale.LocalScale().x, value * map.zoomSpeed);
        // The scale is the slider's value times zoomSpeed, so a smaller minValue or zoomSpeed in
        // the authored data can break this even with the code unchanged.
        EXPECT_GE(scale.LocalScale().x, map.minScale.x);
    }
}

}  // namespace
}  // namespace game::test
