/*
 * Places the character on two map images from its world x and z, and turns its icons to match its
 * heading. Awake takes this component's own object as the player and finds the other parts among
 * its children. Update then follows two flags, activeMiniMap and activeFullMap, which the open,
 * close and on/off methods set together with the panels. On the minimap the image moves and the
 * icon only turns; on the full map the icon does both.
 */
#include "game/ui/FullMapMarker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/ui/SettingsCanvas.hpp"

namespace game {

namespace {
// The share of the way from min to max, held to 0 or 1 outside them. Equal bounds would divide by
// zero, so they give 0.
float Fraction(float value, float min, float max) {
    if (max == min) return 0;
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}
}  // namespace

void FullMapMarker::Configure(const engine::FieldReader& fields) {
    fields.Read("minX", minX);
    fields.Read("maxX", maxX);
    fields.Read("minY", minY);
    fields.Read("maxY", maxY);
    fields.Read("mainMiniMapPanel", paths.mainMiniMapPanel);
    fields.Read("fullMapForMask", paths.fullMapForMask);
    fields.Read("fullMiniMapPanel", paths.fullMiniMapPanel);
    fields.Read("characterIconOnFullMap", paths.characterIconOnFullMap);
    fields.Read("characterIconOnMiniMap", paths.characterIconOnMiniMap);
    fields.Read("stoneIconTemplate", stoneIconTemplate);
}

void FullMapMarker::Awake() {
    engine::GameObject& self = GetGameObject();
    player = &self;
    if (!paths.mainMiniMapPanel.empty()) mainMiniMapPanel = self.FindChild(paths.mainMiniMapPanel);
    if (!paths.fullMiniMapPanel.empty()) fullMiniMapPanel = self.FindChild(paths.fullMiniMapPanel);
    fullMapForMask = self.FindChildComponent<engine::RectTransform>(paths.fullMapForMask);
    characterIconOnFullMap =
        self.FindChildComponent<engine::RectTransform>(paths.characterIconOnFullMap);
    characterIconOnMiniMap =
        self.FindChildComponent<engine::RectTransform>(paths.characterIconOnMiniMap);
}

// The toggle stands for "disabled", so a toggle that is on hides the minimap. Without a settings
// canvas or its toggle, the present state stays. Update does not poll the toggle, so a change
// counts only when this is called.
void FullMapMarker::CheckMiniMapSettings() {
    const SettingsCanvas* settings = SettingsCanvas::Instance(GetWorld());
    const engine::Toggle* toggle = settings ? settings->miniMapDisable.Get() : nullptr;
    if (!toggle) return;
    if (toggle->IsOn())
        SetOffMiniMap();
    else
        SetOnMiniMap();
}

void FullMapMarker::SetOffMiniMap() {
    // The flag changes even when there is no panel, so Update stops the minimap work either way.
    activeMiniMap = false;
    if (engine::GameObject* panel = mainMiniMapPanel.Get()) panel->SetActive(false);
}

void FullMapMarker::SetOnMiniMap() {
    activeMiniMap = true;
    if (engine::GameObject* panel = mainMiniMapPanel.Get()) panel->SetActive(true);
}

void FullMapMarker::OpenFullMap() {
    if (engine::GameObject* panel = fullMiniMapPanel.Get()) panel->SetActive(true);
    activeFullMap = true;
}

void FullMapMarker::CloseFullMap() {
    if (engine::GameObject* panel = fullMiniMapPanel.Get()) panel->SetActive(false);
    activeFullMap = false;
}

// World z, not the height y, runs along the second map axis, so minY and maxY bound z. With the
// default bounds, x = 4000 and z = 1600 give (3600 / 7200, 1600 / 6400) = (0.5, 0.25).
engine::Vec2 FullMapMarker::MapPoint(const engine::Vec3& position) const {
    return {Fraction(position.x, minX, maxX), Fraction(position.z, minY, maxY)};
}

float FullMapMarker::Yaw(const engine::Quat& rotation) {
    // With x as the first argument of atan2, +z is 0 degrees and the angle grows towards +x: a
    // forward of (1, 0, 0) gives 90, and (-1, 0, 0) gives -90, which becomes 270.
    const engine::Vec3 forward = rotation * engine::Vec3(0, 0, 1);
    const float degrees = std::atan2(forward.x, forward.z) * 180 / 3.14159265f;
    return degrees < 0 ? degrees + 360 : degrees;
}

void FullMapMarker::Update() {
    const engine::GameObject* body = player.Get();
    // With both maps off there is nothing to draw, so the position and heading are not computed.
    if (!body || (!activeMiniMap && !activeFullMap)) return;
    const engine::Vec2 uv = MapPoint(body->GetTransform().Position());
    const float turn = -Yaw(body->GetTransform().Rotation());
    if (activeMiniMap) {
        // The image moves against the player, which keeps the player's point under the middle of
        // the mask. At uv.x = 0.5 the offset is 0; at 0.75 it is -(2812.5 - 1875) = -937.5.
        if (engine::RectTransform* map = fullMapForMask.Get())
            map->anchoredPosition = -(uv * MiniMapImage - MiniMapImage / 2.0f);
        if (engine::RectTransform* icon = characterIconOnMiniMap.Get()) icon->SetRotation(turn);
    }
    if (activeFullMap) {
        if (engine::RectTransform* icon = characterIconOnFullMap.Get()) {
            // The same offset from the middle without the negation, since here the icon moves over
            // a still image: uv.x = 0.75 gives 676.05 - 450.7 = 225.35.
            icon->anchoredPosition = uv * FullMapImage - FullMapImage / 2.0f;
            icon->SetRotation(turn);
        }
    }
}

}  // namespace game
