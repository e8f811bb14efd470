#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/tables/GameTables.hpp"

namespace game {

class NetworkSpawner;
class UpkeepRegistry;

// The world scene's holder of the content tables, on server and clients alike. On the server it
// also runs the start sequence (recyclers, client-only objects removed, start objects) and the
// half-hourly upkeep tick.
class GameManager : public engine::Component {
public:
    // The last copy that woke, or null.
    static GameManager* Instance(engine::World& world) {
        return engine::LastWoken<GameManager>::Instance(world);
    }

    static constexpr double CheckTimeInterval = 60;
    static constexpr float UnkeptBlockDamage = 50;

    // Set before the first frame; a copy that has none takes the world's WorldContent.
    void SetTables(std::shared_ptr<const GameTables> value) { tables = std::move(value); }
    void SetSpawner(NetworkSpawner* value) { spawner = value; }
    void SetUpkeepRegistry(UpkeepRegistry* value) { upkeep = value; }

    const GameTables& Tables() const { return *tables; }

    // The half-hourly pass: acts only at minute 0 or 30 of the server's local clock.
    void CheckTime();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine CheckTimeLoop();
    void RunUpkeep(UpkeepRegistry& registry);
    void DestroyClientOnlyObjects();

    std::shared_ptr<const GameTables> tables;
    NetworkSpawner* spawner = nullptr;
    UpkeepRegistry* upkeep = nullptr;
};

}  // namespace game
