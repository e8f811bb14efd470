#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/present/Color.hpp"
#include "engine/present/render/Material.hpp"
#include "engine/present/render/Mesh.hpp"
#include "engine/present/render/RenderPipelineAsset.hpp"
#include "engine/present/render/RenderSettings.hpp"

namespace engine {

// Everything the scene draws in one frame, gathered from the world's renderers, for a back end.
struct RenderFrame {
    struct Item {
        std::shared_ptr<const Mesh> mesh;
        Material material;
        Mat4 model{1};
        bool castShadows = true;
    };
    // Instance matrices are relative to `model`; the list is the renderer's own, shared, and
    // changes in place after the frame: `version` tells which state of it the frame saw.
    struct Instanced {
        std::shared_ptr<const Mesh> mesh;
        Material material;
        Mat4 model{1};
        std::shared_ptr<const std::vector<Mat4>> instances;
        std::uint64_t version = 0;
        bool castShadows = false;
    };
    struct Billboard {
        Vec3 position;
        float size;
        Color color;
    };
    struct Line {
        std::vector<Vec3> points;
        float width;
        Color color;
    };

    bool hasCamera = false;
    Mat4 view{1}, projection{1};
    Vec3 cameraPosition{0};
    Vec3 cameraForward{0, 0, 1};
    Color clearColor;

    bool hasLight = false;
    Vec3 lightDirection{0, -1, 0};  // where the light travels
    Color lightColor = Color::White();
    float lightIntensity = 1;
    bool lightShadows = true;

    RenderSettings settings;
    RenderPipelineAsset pipeline;

    std::vector<Item> items;
    std::vector<Instanced> instanced;
    std::vector<Billboard> billboards;
    std::vector<Line> lines;
};

}  // namespace engine
