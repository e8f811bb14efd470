/*
 * Moves one tile between released, loading and loaded. InstantiateTileAsset gives each load its
 * own handle, shared with the completion callback; Completed builds the ground only for the
 * current handle, and ReleaseTileAsset marks the handle and drops it. A tile can thus be released
 * and loaded again while an older load is still under way, without the old result being used.
 */
#include "game/world/tiles/FarhollowTile.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/MapTileObject.hpp"
#include "game/world/tiles/MapTileSource.hpp"

namespace game {

void FarhollowTile::Configure(const engine::FieldReader& fields) {
    fields.Require("assetReference", assetReference);
}

void FarhollowTile::InstantiateTileAsset() {
    if (state != State::Released) return;
    MapTileSource* source = FarhollowChunkSystem::TileSource(GetWorld());
    if (!source) {
        GetWorld().GetLog().Error("map tile '" + assetReference + "': no tile source");
        return;
    }
    state = State::Loading;
    auto handle = std::make_shared<LoadHandle>();
    _operationHandle = handle;
    // The callback holds the handle itself and only a Ref to the tile, so it can run after the
    // tile is gone.
    source->Load(assetReference, [self = engine::Ref<FarhollowTile>(this),
                                  handle](std::shared_ptr<const MapTile> tile) {
        if (handle->released) return;  // the tile let go of this load meanwhile
        if (FarhollowTile* live = self.Get()) live->Completed(handle, std::move(tile));
    });
}

void FarhollowTile::Completed(const std::shared_ptr<LoadHandle>& handle,
                              std::shared_ptr<const MapTile> tile) {
    // Guards against a result from a load other than the current one, which would build a second
    // ground under the anchor.
    if (handle != _operationHandle) return;
    _operationHandle.reset();
    if (!tile) {
        GetWorld().GetLog().Warning("map tile '" + assetReference +
                                    "' was not loaded; trying again on the next pass");
        state = State::Released;
        return;
    }
    _tileAsset = &MapTileObject::Build(*tile, GetGameObject());
    state = State::Loaded;
}

void FarhollowTile::ReleaseTileAsset() {
    if (state == State::Released) return;
    if (_operationHandle) _operationHandle->released = true;
    _operationHandle.reset();
    if (engine::GameObject* content = _tileAsset.Get()) GetWorld().Destroy(content);
    _tileAsset = nullptr;
    state = State::Released;
}

void FarhollowTile::OnDestroy() {
    // The world is not asked to destroy the content here; marking the handle is enough to make a
    // late completion return at once.
    if (_operationHandle) _operationHandle->released = true;
}

}  // namespace game
