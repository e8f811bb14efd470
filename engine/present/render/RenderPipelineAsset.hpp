#pragma once

namespace engine {

// The render settings of one quality level that the settings screen adjusts.
struct RenderPipelineAsset {
    // The pipeline's shaders by name. The terrain's draws the ground's layer colours lit.
    static constexpr const char* LitShader = "Pipeline/Lit";
    static constexpr const char* UnlitShader = "Pipeline/Unlit";
    static constexpr const char* TerrainLitShader = "Pipeline/Terrain/Lit";

    float renderScale = 1;      // the scene is drawn at this fraction of the window, then scaled
    float shadowDistance = 50;  // metres from the camera that cast and receive shadows
    int shadowMapSize = 2048;
    bool shadows = true;
    bool fog = true;
    float grassDensity = 1;  // fraction of grass instances drawn
};

}  // namespace engine
