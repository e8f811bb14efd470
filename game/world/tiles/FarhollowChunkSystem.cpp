/*
 * Decides which map tiles are loaded from the distance between their anchors and the local
 * character. EnsureTiles fills the list of anchors, and a single routine then walks it: FirstPass
 * loads near tiles one at a time and hands over to PeriodicPass, which about once a second loads
 * the near ones and releases the rest. Both read `character` anew after their waits, since it can
 * vanish between frames. The tile source is kept per world and must be set before anchors have to
 * be created from it.
 */
#include "game/world/tiles/FarhollowChunkSystem.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "game/world/tiles/FarhollowTile.hpp"
#include "game/world/tiles/MapTileSource.hpp"

namespace game {

namespace {

struct SourceSlot {
    std::shared_ptr<MapTileSource> source;
};

}  // namespace

void FarhollowChunkSystem::SetTileSource(engine::World& world,
                                         std::shared_ptr<MapTileSource> source) {
    world.Statics<SourceSlot>().source = std::move(source);
}

MapTileSource* FarhollowChunkSystem::TileSource(engine::World& world) {
    return world.Statics<SourceSlot>().source.get();
}

void FarhollowChunkSystem::Configure(const engine::FieldReader& fields) {
    fields.Read("targetDistance", targetDistance);
}

void FarhollowChunkSystem::OnAwake() {
    EnsureTiles();
}

void FarhollowChunkSystem::EnsureTiles() {
    // A filled list is kept, so repeated calls add no second set of anchors. While it is empty
    // each call tries again, which lets a source set after OnAwake still be used by
    // StartFirstUpdate.
    if (!tiles.empty()) return;
    engine::GameObject& self = GetGameObject();
    for (FarhollowTile* tile : self.GetComponentsInChildren<FarhollowTile>(true))
        tiles.emplace_back(tile);
    if (!tiles.empty()) return;
    MapTileSource* source = TileSource(GetWorld());
    if (!source) return;
    for (const auto& entry : source->Tiles()) {
        engine::GameObject& anchor = GetWorld().CreateObject(entry.key, &self);
        anchor.GetTransform().SetPosition(engine::Vec3(entry.CentreX(), 0, entry.CentreZ()));
        auto& tile = anchor.AddComponent<FarhollowTile>();
        tile.assetReference = entry.key;
        tiles.emplace_back(&tile);
    }
}

bool FarhollowChunkSystem::IsNear(const engine::Vec3& tileCentre, const engine::Vec3& point,
                                  float distance) {
    // With a distance of 1150, a tile centred at x = 1000 is near a point at x = -149 but not one
    // at x = -150.
    return std::abs(tileCentre.x - point.x) < distance &&
           std::abs(tileCentre.z - point.z) < distance;
}

bool FarhollowChunkSystem::IsOnTile(const engine::Vec3& tileCentre, const engine::Vec3& point) {
    // Neighbouring tiles share their edge: x = 200 lies on the tiles centred at 0 and at 400, and
    // TileUnder then returns the one earlier in the list.
    return std::abs(tileCentre.x - point.x) <= TileHalfSize &&
           std::abs(tileCentre.z - point.z) <= TileHalfSize;
}

bool FarhollowChunkSystem::Near(const FarhollowTile& tile, const engine::GameObject& target) const {
    return IsNear(tile.GetTransform().Position(), target.GetTransform().Position(), targetDistance);
}

FarhollowTile* FarhollowChunkSystem::TileUnder(const engine::Vec3& point) const {
    for (const auto& ref : tiles)
        if (FarhollowTile* tile = ref.Get();
            tile && IsOnTile(tile->GetTransform().Position(), point))
            return tile;
    return nullptr;
}

bool FarhollowChunkSystem::GetCurrentTile() const {
    const engine::GameObject* target = character.Get();
    if (!target) return false;
    const FarhollowTile* tile = TileUnder(target->GetTransform().Position());
    // Loaded, not merely asked for: the ground must be there before the player is let in.
    return tile && tile->IsLoaded();
}

void FarhollowChunkSystem::StartFirstUpdate() {
    EnsureTiles();
    if (tiles.empty()) GetWorld().GetLog().Error("FarhollowChunkSystem: no map tiles");
    // The previous pass is stopped first, or two routines would load and release the same tiles
    // side by side.
    StopRoutine(pass);
    pass = StartRoutine(FirstPass());
}

void FarhollowChunkSystem::StartFirstUpdate1() {
    EnsureTiles();
    StopRoutine(pass);
    pass = StartRoutine(PeriodicPass());
}

engine::Routine FarhollowChunkSystem::FirstPass() {
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        co_await engine::WaitSeconds{0.05};
        // A copy of the reference, looked at again after each wait: the tile may be destroyed
        // while the routine is suspended, and the loop below then ends.
        engine::Ref<FarhollowTile> tile = tiles[index];
        const engine::GameObject* target = character.Get();
        // A missing character only skips the tile here; PeriodicPass, reached at the end, is what
        // stops the routine.
        if (!tile || !target || !Near(*tile, *target)) continue;
        tile->InstantiateTileAsset();
        // Until its load has completed, one way or the other (a tile that was already loading
        // is waited for too).
        while (tile && tile->GetState() == FarhollowTile::State::Loading)
            co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{1};
    co_await PeriodicPass();
}

engine::Routine FarhollowChunkSystem::PeriodicPass() {
    while (true) {
        co_await engine::WaitSeconds{1};
        const engine::GameObject* target = character.Get();
        if (!target) co_return;  // the next spawn starts it again
        for (const auto& ref : tiles) {
            FarhollowTile* tile = ref.Get();
            if (!tile) continue;
            // Both calls do nothing when the tile is already in the wanted state, so repeating
            // them on each round is harmless. A failed load leaves the tile released and is
            // therefore started again here.
            if (Near(*tile, *target))
                tile->InstantiateTileAsset();
            else
                tile->ReleaseTileAsset();
        }
    }
}

}  // namespace game
