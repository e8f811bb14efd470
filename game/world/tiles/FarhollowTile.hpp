#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class MapTile;

// One map tile's anchor, standing at the tile's centre; its content (the ground) is loaded by
// key when the local character comes near and released when it goes away.
//   {"type": "FarhollowTile", "assetReference": "MapTile_03_07"}
class FarhollowTile : public engine::Component {
public:
    enum class State { Released, Loading, Loaded };

    void Configure(const engine::FieldReader& fields) override;

    // Released: starts loading the content; otherwise nothing. A load that fails leaves the
    // tile released, so that the next pass tries again.
    void InstantiateTileAsset();
    // Loading or loaded: drops the load (a late completion is discarded) and destroys the
    // content; otherwise nothing.
    void ReleaseTileAsset();

    State GetState() const { return state; }
    // A load was started and the tile was not released since.
    bool isSpawned() const { return state != State::Released; }
    bool IsLoaded() const { return state == State::Loaded; }

    std::string assetReference;
    engine::Ref<engine::GameObject> _tileAsset;

protected:
    void OnDestroy() override;

private:
    struct LoadHandle {
        bool released = false;
    };
    void Completed(const std::shared_ptr<LoadHandle>& handle, std::shared_ptr<const MapTile> tile);

    std::shared_ptr<LoadHandle> _operationHandle;
    State state = State::Released;
};

}  // namespace game
