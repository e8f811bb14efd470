#pragma once

#include <array>
#include <string>

#include "engine/present/render/RenderPipelineAsset.hpp"

namespace engine {

// Quality levels 0 to 3 ("Very Low", "Low", "Medium", "High"), each with its own pipeline asset.
class QualitySettings {
public:
    static constexpr int kLevels = 4;

    QualitySettings();

    int Level() const { return level; }
    void SetLevel(int value);
    const std::string& LevelName(int index) const { return names.at(std::size_t(index)); }
    RenderPipelineAsset& Pipeline() { return pipelines[std::size_t(level)]; }
    const RenderPipelineAsset& Pipeline() const { return pipelines[std::size_t(level)]; }
    RenderPipelineAsset& PipelineOf(int index) { return pipelines.at(std::size_t(index)); }
    // The level-independent shadow distance of the stepped shadow choice.
    float ShadowDistance() const { return shadowDistance; }
    void SetShadowDistance(float value) { shadowDistance = value; }

private:
    int level = 2;
    float shadowDistance = 50;
    std::array<std::string, kLevels> names{"Very Low", "Low", "Medium", "High"};
    std::array<RenderPipelineAsset, kLevels> pipelines;
};

}  // namespace engine
