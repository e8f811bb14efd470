#pragma once

#include <string>

#include "engine/present/Color.hpp"

namespace engine {

class FieldReader;

// How a surface looks: a colour, optionally times a texture (by key), lit by the sun or not.
struct Material {
    Color color = Color::White();
    std::string texture;
    bool unlit = false;

    // Reads "color", "texture" and "unlit".
    void Configure(const FieldReader& fields);
};

}  // namespace engine
