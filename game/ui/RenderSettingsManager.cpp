/*
 * Passes a render scale and a shadow distance on to the presentation's pipeline settings and shows
 * both in labels. Awake finds the labels, connects the two sliders and takes a pointer to the
 * pipeline, without which the setters do nothing. Each setter limits its value, writes it to the
 * pipeline and copies the result back to its own field, so ApplySettings can repeat the same
 * values on another pipeline.
 */
#include "game/ui/RenderSettingsManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/ui/SettingsCanvas.hpp"

namespace game {

void RenderSettingsManager::Configure(const engine::FieldReader& fields) {
    fields.Read("renderScaleSlider", renderScaleSliderPath);
    fields.Read("renderScaleText", renderScaleTextPath);
    fields.Read("shadowDistanceSlider", shadowDistanceSliderPath);
    fields.Read("shadowDistanceText", shadowDistanceTextPath);
}

void RenderSettingsManager::Awake() {
    engine::GameObject& self = GetGameObject();
    renderScaleText = self.FindChildComponent<engine::Text>(renderScaleTextPath);
    shadowDistanceText = self.FindChildComponent<engine::Text>(shadowDistanceTextPath);
    if (auto* slider = self.FindChildComponent<engine::Slider>(renderScaleSliderPath))
        slider->onValueChanged.AddListener(
            [this](float value) { OnRenderScaleSliderChanged(value); });
    if (auto* slider = self.FindChildComponent<engine::Slider>(shadowDistanceSliderPath))
        slider->onValueChanged.AddListener(
            [this](float value) { OnShadowDistanceSliderChanged(value); });
    SetPipelineAsset();
}

// Keeps a pointer to the pipeline, not a copy, so the setters change the pipeline itself.
void RenderSettingsManager::SetPipelineAsset() {
    pipelineAsset = &engine::Presentation::Of(GetWorld()).GetQuality().Pipeline();
}

void RenderSettingsManager::OnRenderPipelineChanged() {
    // The pointer has to be renewed first, or the settings would be written to the previous
    // pipeline.
    SetPipelineAsset();
    ApplySettings();
}

void RenderSettingsManager::ApplySettings() {
    if (!pipelineAsset) return;
    SetRenderScale(renderScale);
    SetShadowDistance(shadowDistance);
}

void RenderSettingsManager::SetRenderScale(float scale) {
    if (!pipelineAsset) return;  // the asset is never fetched again here
    // Rounds to whole hundredths before the limits apply, so 0.756 becomes 0.76.
    const float rounded = std::nearbyint(scale * 100) / 100;
    pipelineAsset->renderScale = std::clamp(rounded, MinRenderScale, MaxRenderScale);
    // Takes the limited value, not the requested one, so the field, the label and the pipeline
    // agree.
    renderScale = pipelineAsset->renderScale;
    if (renderScaleText)
        renderScaleText->text = std::to_string(static_cast<int>(renderScale * 100)) + " %";
}

void RenderSettingsManager::SetShadowDistance(float distance) {
    if (!pipelineAsset) return;
    // A negative distance becomes 0 and one beyond the maximum becomes the maximum; the label
    // shows this limited value.
    pipelineAsset->shadowDistance = std::clamp(distance, 0.0f, MaxShadowDistance);
    shadowDistance = pipelineAsset->shadowDistance;
    if (shadowDistanceText) shadowDistanceText->text = SettingsCanvas::MetresLabel(shadowDistance);
}

}  // namespace game
