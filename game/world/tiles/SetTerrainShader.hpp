#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class TerrainTile;
}

namespace game {

// Puts the render pipeline's lit terrain shader on a terrain's material when it starts. The
// terrain is a child path of this object ("" for the object itself):
//   {"type": "SetTerrainShader", "terrain": ""}
class SetTerrainShader : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::TerrainTile> terrain;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string terrainPath;
    bool terrainNamed = false;
};

}  // namespace game
