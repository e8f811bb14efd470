#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Slider;
class Text;
struct RenderPipelineAsset;
}  // namespace engine

namespace game {

// A small render-scale and shadow-distance panel on the pipeline asset it found when it woke;
// it stores nothing.
//   {"type": "RenderSettingsManager", "renderScaleSlider": "...", "renderScaleText": "...",
//    "shadowDistanceSlider": "...", "shadowDistanceText": "..."}  (child paths, optional)
class RenderSettingsManager : public engine::Component {
public:
    static constexpr float MinRenderScale = 0.25f;
    static constexpr float MaxRenderScale = 1.25f;
    static constexpr float MaxShadowDistance = 300;

    void Configure(const engine::FieldReader& fields) override;

    void SetPipelineAsset();
    void OnRenderPipelineChanged();
    void ApplySettings();
    void SetRenderScale(float scale);
    void SetShadowDistance(float distance);
    void OnRenderScaleSliderChanged(float value) { SetRenderScale(value); }
    void OnShadowDistanceSliderChanged(float value) { SetShadowDistance(value); }

    engine::RenderPipelineAsset* pipelineAsset = nullptr;
    engine::Ref<engine::Text> renderScaleText;
    engine::Ref<engine::Text> shadowDistanceText;
    float renderScale = 1;
    float shadowDistance = 50;

protected:
    void Awake() override;

private:
    std::string renderScaleSliderPath, renderScaleTextPath;
    std::string shadowDistanceSliderPath, shadowDistanceTextPath;
};

}  // namespace game
