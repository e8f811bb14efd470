#pragma once

#include <atomic>
#include <memory>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "game/app/ProgramData.hpp"
#include "game/app/client/ClientSettings.hpp"
#include "game/player/CharacterRig.hpp"

namespace game {

// The client on a phone or desktop (a window), or headless as a bot: loads the data, opens
// the presentation, signs in, and starts at the menu scene.
class ClientProgram {
public:
    explicit ClientProgram(ClientSettings settings);
    ~ClientProgram();

    // False (with the reason logged) when the data or the window cannot be used.
    bool Start();
    // Until `stop` is set or the game asks to quit.
    void Run(const std::atomic<bool>& stop);
    engine::World& GetWorld() { return world; }

private:
    ClientSettings settings;
    engine::World world;
    ProgramData data;
    std::shared_ptr<engine::ProtectedStorage> storage;
    // Made after the world and gone before it: its completions are posted to the world.
    std::unique_ptr<backend::BackendClient> backendClient;
    engine::Ref<engine::GameObject> controlledCharacter;
    OwnerControls controls;
};

}  // namespace game
