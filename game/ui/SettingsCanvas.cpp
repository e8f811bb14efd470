/*
 * Runs the settings screen: it ties sliders, toggles and buttons to the quality settings, the
 * active render pipeline and the stored preferences. Configure collects child paths, Awake turns
 * them into controls and publishes this copy as the instance, and Start attaches the listeners and
 * then loads the stored values. Render scale and shadow distance are held in fields as well as on
 * the pipeline asset, because a change of quality level brings another asset that must be given
 * the same values. Changes to sensitivity and quality are saved as they happen.
 */
#include "game/ui/SettingsCanvas.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Dropdown.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/ui/LoadUIPositions.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

namespace {

constexpr const char* SensitivityKey = "Sensitivity";
constexpr const char* QualityKey = "QualityLevel";
constexpr const char* GrassKey = "GrassRendering";

// Configure reads paths for these names only, so a control that Awake resolves must be listed here
// or it is never found. The array size has to match the list: a spare slot would hold a null name.
constexpr std::array<const char*, 22> ControlNames = {"saveButton",
                                                      "suicideBtn",
                                                      "miniMapDisable",
                                                      "miniMapEnable",
                                                      "closeButton",
                                                      "canvas",
                                                      "sensitivitySlider",
                                                      "sensitivityText",
                                                      "renderScaleSlider",
                                                      "renderScaleText",
                                                      "shadowDistanceSlider",
                                                      "shadowDistanceText",
                                                      "veryLowQualityToggle",
                                                      "lowQualityToggle",
                                                      "mediumQualityToggle",
                                                      "highQualityToggle",
                                                      "grassToggle",
                                                      "postProcessingToggle",
                                                      "screenResolutionSlider",
                                                      "screenResolutionDropdown",
                                                      "controlLayoutButton",
                                                      "controlLayout"};

std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

void SetLabel(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

std::string SettingsCanvas::MetresLabel(float distance) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end. The shortest form of a float fits well within 32 characters.
    auto end = std::to_chars(text, text + sizeof text, distance).ptr;
    return std::string(text, end) + "m";
}

void SettingsCanvas::Configure(const engine::FieldReader& fields) {
    fields.Read("sensitivity", sensitivity);
    for (const char* name : ControlNames) {
        std::string path;
        if (fields.Read(name, path)) controlPaths[name] = path;
    }
}

// Looks up the path configured for `name` and stores the component found there. A control with no
// configured path is optional and is passed over silently, while a path that leads to no object is
// logged. In both cases the reference keeps its earlier value, which is why later code tests each
// control before use.
template <class T>
void SettingsCanvas::Resolve(const char* name, engine::Ref<T>& control) {
    auto path = controlPaths.find(name);
    if (path == controlPaths.end()) return;
    engine::GameObject* object = GetGameObject().FindChild(path->second);
    if (!object) {
        GetWorld().GetLog().Warning(std::string("SettingsCanvas: no control at ") + path->second);
        return;
    }
    control = object->GetComponent<T>();
}

void SettingsCanvas::Awake() {
    Resolve("canvas", canvas);
    Resolve("sensitivitySlider", sensitivitySlider);
    Resolve("sensitivityText", sensitivityText);
    Resolve("renderScaleSlider", renderScaleSlider);
    Resolve("renderScaleText", renderScaleText);
    Resolve("shadowDistanceSlider", shadowDistanceSlider);
    Resolve("shadowDistanceText", shadowDistanceText);
    Resolve("veryLowQualityToggle", veryLowQualityToggle);
    Resolve("lowQualityToggle", lowQualityToggle);
    Resolve("mediumQualityToggle", mediumQualityToggle);
    Resolve("highQualityToggle", highQualityToggle);
    Resolve("grassToggle", grassToggle);
    Resolve("postProcessingToggle", postProcessingToggle);
    Resolve("screenResolutionSlider", screenResolutionSlider);
    Resolve("screenResolutionDropdown", screenResolutionDropdown);
    Resolve("saveButton", saveButton);
    Resolve("closeButton", closeButton);
    Resolve("suicideBtn", suicideBtn);
    Resolve("miniMapDisable", miniMapDisable);
    Resolve("miniMapEnable", miniMapEnable);
    Resolve("controlLayoutButton", controlLayoutButton);
    Resolve("controlLayout", controlLayout);

    // Runs after the labels are resolved, since it writes them as well as the pipeline. At this
    // point the values are the field defaults, 0.75 and 50, unless something set them earlier; the
    // sliders take over in LoadSettings.
    OnRenderPipelineChanged();
    // From here Instance returns this copy. Claiming after the controls are resolved means that a
    // component such as ScreenScaleResolution finds the dropdown already filled in.
    engine::LastWoken<SettingsCanvas>::Claim(*this);
    GetWorld().KeepAcrossScenes(GetGameObject());
    LookSensitivity::Install(*this, *this);
}

void SettingsCanvas::Start() {
    engine::Screen& screen = engine::Presentation::Of(GetWorld()).GetScreen();
    screen.SetVSyncCount(0);
    screen.SetTargetFrameRate(TargetFrameRate);

    if (sensitivitySlider)
        sensitivitySlider->onValueChanged.AddListener(
            [this](float value) { OnSensitivitySliderChanged(value); });
    if (renderScaleSlider)
        renderScaleSlider->onValueChanged.AddListener(
            [this](float value) { OnRenderScaleSliderChanged(value); });
    if (shadowDistanceSlider)
        shadowListener = shadowDistanceSlider->onValueChanged.AddListener(
            [this](float value) { OnShadowDistanceSliderChanged(value); });

    const int level = engine::Presentation::Of(GetWorld()).GetQuality().Level();
    engine::Toggle* toggles[4] = {veryLowQualityToggle.Get(), lowQualityToggle.Get(),
                                  mediumQualityToggle.Get(), highQualityToggle.Get()};
    // The toggles are made to show the current level before the listeners below are attached, and
    // without notifying, so setting up the screen does not count as a choice by the player.
    for (int i = 0; i < 4; ++i)
        if (toggles[i]) toggles[i]->SetIsOnWithoutNotify(i == level);
    for (int i = 0; i < 4; ++i)
        if (toggles[i])
            qualityListeners[i] = toggles[i]->onValueChanged.AddListener(
                [this](bool isOn) { OnQualityLevelChanged(isOn); });
    if (grassToggle)
        grassToggle->onValueChanged.AddListener([this](bool isOn) { OnGrassRenderChanged(isOn); });

    if (saveButton) saveButton->onClick.AddListener([this] { SaveSettings(); });
    if (closeButton) closeButton->onClick.AddListener([this] { CloseSettings(); });
    if (suicideBtn) suicideBtn->onClick.AddListener([this] { OnSuicideBtnClick(); });
    if (controlLayoutButton)
        controlLayoutButton->onClick.AddListener([this] {
            // The layout screen is tested at the click, not when the listener is attached, so a
            // reference that has become empty by then is harmless.
            if (controlLayout) controlLayout->GetGameObject().SetActive(true);
        });

    // Comes last because loading may switch toggles, and their handlers should already be
    // listening.
    LoadSettings();
}

void SettingsCanvas::OnDestroy() {
    engine::Toggle* toggles[4] = {veryLowQualityToggle.Get(), lowQualityToggle.Get(),
                                  mediumQualityToggle.Get(), highQualityToggle.Get()};
    // An id of 0 means that no listener was attached, as when the screen goes away before Start
    // has run.
    for (int i = 0; i < 4; ++i)
        if (toggles[i] && qualityListeners[i])
            toggles[i]->onValueChanged.RemoveListener(qualityListeners[i]);
    if (shadowDistanceSlider && shadowListener)
        shadowDistanceSlider->onValueChanged.RemoveListener(shadowListener);
}

// Applies stored values where they exist and falls back on the sliders. It can run more than once,
// since LoadSettingsAfterInitialization calls it again.
void SettingsCanvas::LoadSettings() {
    engine::Preferences* preferences = engine::Preferences::Of(GetWorld());
    if (preferences && preferences->HasKey(SensitivityKey)) {
        const float stored = preferences->GetFloat(SensitivityKey, sensitivity);
        // A stored value that is not finite is ignored, and the sensitivity stays as it was. A
        // good one moves the slider without notifying, so it is not written straight back to the
        // preferences.
        if (std::isfinite(stored)) {
            sensitivity = stored;
            if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(sensitivity);
            SetLabel(sensitivityText.Get(), TwoDecimals(sensitivity));
        }
    } else if (sensitivitySlider) {
        sensitivity = sensitivitySlider->Value();
    }
    if (preferences && preferences->HasKey(QualityKey)) {
        // A stored level the engine does not have is ignored.
        const int level = preferences->GetInt(QualityKey, -1);
        if (level >= 0 && level < engine::QualitySettings::kLevels) {
            // The level changes before the toggles, so handlers set off by the toggles already
            // work on the new level's pipeline.
            engine::Presentation::Of(GetWorld()).GetQuality().SetLevel(level);
            UpdateQualityToggles(level);
        }
    }
    // Follows the quality level because both setters write to the pipeline of whichever level is
    // active. Done earlier, the values would land on the previous level's asset.
    if (renderScaleSlider) SetRenderScale(renderScaleSlider->Value());
    if (shadowDistanceSlider) SetShadowDistance(shadowDistanceSlider->Value());
    if (preferences && preferences->HasKey(GrassKey) && grassToggle)
        grassToggle->SetIsOn(preferences->GetInt(GrassKey) == 1);
}

// Switches on the toggle for `level` and the others off, going from low to high. By the time the
// wanted toggle goes on, those below it are off, so the search in OnQualityLevelChanged for the
// lowest one that is on arrives at `level`. With level 1 while 3 is showing, toggle 1 goes on
// first and is found before 3.
void SettingsCanvas::UpdateQualityToggles(int level) {
    engine::Toggle* toggles[4] = {veryLowQualityToggle.Get(), lowQualityToggle.Get(),
                                  mediumQualityToggle.Get(), highQualityToggle.Get()};
    for (int i = 0; i < 4; ++i)
        if (toggles[i]) toggles[i]->SetIsOn(i == level);
}

void SettingsCanvas::OnRenderPipelineChanged() {
    pipelineAsset = &engine::Presentation::Of(GetWorld()).GetQuality().Pipeline();
    ApplySettings();
}

// Sends the kept values through the setters again, which also refreshes the labels.
void SettingsCanvas::ApplySettings() {
    if (!pipelineAsset) return;
    SetRenderScale(renderScale);
    SetShadowDistance(shadowDistance);
}

void SettingsCanvas::SetRenderScale(float scale) {
    pipelineAsset = &engine::Presentation::Of(GetWorld()).GetQuality().Pipeline();
    // Whole hundredths, halves to even.
    const float rounded = std::nearbyint(scale * 100) / 100;
    pipelineAsset->renderScale = std::clamp(rounded, MinRenderScale, MaxRenderScale);
    renderScale = pipelineAsset->renderScale;
    SetLabel(renderScaleText.Get(), std::to_string(static_cast<int>(renderScale * 100)) + " %");
}

void SettingsCanvas::SetShadowDistance(float distance) {
    pipelineAsset = &engine::Presentation::Of(GetWorld()).GetQuality().Pipeline();
    pipelineAsset->shadowDistance = std::clamp(distance, 0.0f, MaxShadowDistance);
    // The field takes the clamped value, so the label and any later reapplication agree with the
    // pipeline. A request for 350 is kept as 300 and shown as "300m".
    shadowDistance = pipelineAsset->shadowDistance;
    SetLabel(shadowDistanceText.Get(), MetresLabel(shadowDistance));
}

// The four quality toggles share this handler, and the event does not tell which one changed, so
// the toggles themselves are searched. Switching one off selects no level and only reapplies the
// current values.
void SettingsCanvas::OnQualityLevelChanged(bool isOn) {
    if (isOn) {
        engine::Toggle* toggles[4] = {veryLowQualityToggle.Get(), lowQualityToggle.Get(),
                                      mediumQualityToggle.Get(), highQualityToggle.Get()};
        for (int level = 0; level < 4; ++level) {
            // The lowest toggle that is on decides, and the break below stops a second one from
            // overriding it.
            if (!toggles[level] || !toggles[level]->IsOn()) continue;
            engine::Presentation::Of(GetWorld()).GetQuality().SetLevel(level);
            if (engine::Preferences* preferences = engine::Preferences::Of(GetWorld())) {
                preferences->SetInt(QualityKey, level);
                preferences->Save();
            }
            break;
        }
    }
    // Each level has its own pipeline asset: the current values move to the new one.
    OnRenderPipelineChanged();
}

void SettingsCanvas::OnSensitivitySliderChanged(float value) {
    sensitivity = value;
    SetLabel(sensitivityText.Get(), TwoDecimals(sensitivity));
    // Saves only when SetFloat reports true.
    if (engine::Preferences* preferences = engine::Preferences::Of(GetWorld());
        preferences && preferences->SetFloat(SensitivityKey, value))
        preferences->Save();
    // Without a chunk system there is no character to look for. The new value is still held in the
    // field, where Sensitivity() returns it.
    if (!FarhollowChunkSystem::Instance(GetWorld())) return;
    StopRoutine(pendingSensitivity);  // one pending application at a time
    pendingSensitivity = StartRoutine(ApplySensitivityOnceThereIsACharacter());
}

// Checks once a frame until a character exists, then asks its controller to apply the sensitivity.
// The chunk system is looked up again on each pass because it may disappear between frames, which
// ends the wait. A character without the controller ends it too.
engine::Routine SettingsCanvas::ApplySensitivityOnceThereIsACharacter() {
    while (true) {
        FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
        if (!chunks) co_return;
        if (engine::GameObject* character = chunks->character.Get()) {
            if (auto* controller = character->GetComponent<MobileCharacterController>())
                controller->ApplySensitivity();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void SettingsCanvas::OnGrassRenderChanged(bool isOn) {
    // Stored as 1 or 0 to match LoadSettings, which takes 1 as on.
    if (engine::Preferences* preferences = engine::Preferences::Of(GetWorld()))
        preferences->SetInt(GrassKey, isOn ? 1 : 0);
}

void SettingsCanvas::OnSuicideBtnClick() {
    FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
    // Each link may be absent: with no chunk system, no character or no controller, the click does
    // nothing.
    engine::GameObject* character = chunks ? chunks->character.Get() : nullptr;
    if (auto* controller =
            character ? character->GetComponent<MobileCharacterController>() : nullptr)
        controller->OnSuicideBtnClick();
}

void SettingsCanvas::OpenSettings() {
    // Only the canvas is switched, so the component, its listeners and its routines carry on while
    // the screen is hidden.
    if (canvas) canvas->SetEnabled(true);
}

void SettingsCanvas::CloseSettings() {
    if (canvas) canvas->SetEnabled(false);
}

void SettingsCanvas::SaveSettings() {
    if (engine::Preferences* preferences = engine::Preferences::Of(GetWorld())) {
        // Takes the level from the quality settings, not from the toggles, so it stores what is in
        // effect even when no toggle is present.
        preferences->SetInt(QualityKey, engine::Presentation::Of(GetWorld()).GetQuality().Level());
        preferences->Save();
    }
}

void SettingsCanvas::OnShadowDistanceChanged(int value) {
    engine::QualitySettings& quality = engine::Presentation::Of(GetWorld()).GetQuality();
    // Choice 2 selects 90. A choice outside 0 to 4 leaves the distance alone, but the label is
    // still refreshed. This route goes through the quality settings and leaves the shadowDistance
    // field as it was.
    constexpr std::array<float, 5> Steps = {0, 60, 90, 120, 180};
    if (value >= 0 && value < int(Steps.size()))
        quality.SetShadowDistance(Steps[std::size_t(value)]);
    SetLabel(shadowDistanceText.Get(), MetresLabel(quality.ShadowDistance()));
}

void SettingsCanvas::OnResolutionScaleChanged(float value) {
    // Converting a NaN or an infinity to int is undefined, hence the test. The value is only
    // logged.
    if (std::isfinite(value)) GetWorld().GetLog().Info(std::to_string(static_cast<int>(value)));
}

void SettingsCanvas::LoadSettingsAfterInitialization() {
    // No handle is kept, so two calls lead to two separate loads.
    StartRoutine(LoadSettingsLater());
}

engine::Routine SettingsCanvas::LoadSettingsLater() {
    co_await engine::WaitSeconds{2};
    LoadSettings();
}

}  // namespace game
