#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "game/world/tiles/MapTileSource.hpp"

namespace game::test {

// Map tiles of a small grid of the real map's keys and corners, each a flat 3 x 3 ground at
// height 10. Loads complete on the next frame, or, in `manual` mode, when the test says so.
class FakeTileSource : public MapTileSource {
public:
    FakeTileSource(engine::World& world, int columns, int rows) : world(world) {
        for (int iz = 0; iz < rows; ++iz)
            for (int ix = 0; ix < columns; ++ix) tiles.push_back(MapTileIndex::ForGrid(ix, iz));
    }

    const std::vector<MapTileIndex::Entry>& Tiles() const override { return tiles; }

    void Load(const std::string& key, Completion done) override {
        requests.push_back(key);
        if (manual) {
            pending.push_back({key, std::move(done)});
            return;
        }
        world.Post([this, key, done = std::move(done)] { done(Make(key)); });
    }

    // Completes every held load, oldest first.
    void FinishAll() {
        auto held = std::move(pending);
        pending.clear();
        for (auto& load : held) load.done(Make(load.key));
    }

    std::shared_ptr<const MapTile> Make(const std::string& key) {
        if (failing.erase(key)) return nullptr;
        for (const auto& entry : tiles)
            if (entry.key == key) {
                auto tile = std::make_shared<MapTile>(entry.originX, entry.originZ, 400, 3, 2);
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column) tile->SetHeight(column, row, 10);
                return tile;
            }
        return nullptr;
    }

    struct Pending {
        std::string key;
        Completion done;
    };

    bool manual = false;
    std::set<std::string> failing;  // the next load of each of these fails
    std::vector<std::string> requests;
    std::vector<Pending> pending;

private:
    engine::World& world;
    std::vector<MapTileIndex::Entry> tiles;
};

}  // namespace game::test
