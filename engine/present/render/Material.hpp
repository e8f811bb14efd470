#pragma once

#include <string>

#include "engine/present/Color.hpp"

namespace engine {

class FieldReader;

// How a surface looks: a colour, optionally times a texture (by key), lit by the sun or not,
// drawn by the shader it names (RenderPipelineAsset's names; empty: the lit shader).
struct Material {
    Color color = Color::White();
    std::string texture;
    bool unlit = false;
    std::string shader;

    // Reads "color", "texture", "unlit" and "shader".
    void Configure(const FieldReader& fields);
};

}  // namespace engine
