#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/core/Singleton.hpp"

namespace game {

class FarhollowTile;
class MapTileSource;

// Keeps the map tiles near the local character loaded on a client and releases the others;
// also where client code finds its own character. The tiles are the FarhollowTile anchors
// authored under this object or, when none are, one anchor per tile of the world's tile source.
//   {"type": "FarhollowChunkSystem", "targetDistance": 1150}
class FarhollowChunkSystem : public engine::Singleton<FarhollowChunkSystem> {
public:
    static constexpr float TileHalfSize = 200;  // tiles are 400 x 400

    void Configure(const engine::FieldReader& fields) override;

    // The first pass from tile 0 (near tiles one after another), then the periodic pass.
    void StartFirstUpdate();
    // The periodic pass alone (after a respawn).
    void StartFirstUpdate1();
    // The character exists and the tile under it is loaded.
    bool GetCurrentTile() const;
    // The first tile whose centre is within 200 units of `point` in x and in z (bounds
    // included), or null.
    FarhollowTile* TileUnder(const engine::Vec3& point) const;

    // Strictly closer than `distance` in x and in z; height is ignored.
    static bool IsNear(const engine::Vec3& tileCentre, const engine::Vec3& point, float distance);
    static bool IsOnTile(const engine::Vec3& tileCentre, const engine::Vec3& point);

    // The world's tile source; set by the client before the world scene loads.
    static void SetTileSource(engine::World& world, std::shared_ptr<MapTileSource> source);
    static MapTileSource* TileSource(engine::World& world);

    std::vector<engine::Ref<FarhollowTile>> tiles;
    float targetDistance = 1150;
    engine::Ref<engine::GameObject> character;  // the local player's character

protected:
    void OnAwake() override;

private:
    void EnsureTiles();
    bool Near(const FarhollowTile& tile, const engine::GameObject& target) const;
    engine::Routine FirstPass();
    engine::Routine PeriodicPass();

    engine::RoutineHandle pass;
};

}  // namespace game
