#pragma once

#include <string>
#include <vector>

#include "engine/present/render/Mesh.hpp"

namespace game {

// The authored low-poly meshes of the world and the character, by name (the files under
// data/present/meshes). Each fits the bounds of the primitive it stands in for, so templates
// keep their placement and scale: trunks the cylinder's (radius 0.5, height -1 to 1), crowns,
// rocks and heads the sphere's (diameter 1), body parts the box's (unit cube); the bush is
// drawn at its own size (about 1.2 units across, standing on y 0). Vertex colours are light,
// and the templates' colours tint them.
struct MeshSet {
    struct Entry {
        std::string name;
        engine::Mesh mesh;
    };
    static std::vector<Entry> All();
};

}  // namespace game
