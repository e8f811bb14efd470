#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/AssetCatalogue.hpp"
#include "engine/core/World.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/ServerListUpdater.hpp"

namespace netmanager_test {

// The authored lobby and menu templates with every component type they name, and the scenes
// "LobbyScene" (the server list) and an empty "Map1".
std::shared_ptr<const engine::AssetCatalogue> LobbyCatalogue();

// A headless client world signed in to the shared backend as a new account with `role`, with
// the loading panel and network manager kept across scenes.
struct LobbyClient {
    explicit LobbyClient(const std::string& role);
    ~LobbyClient();

    // Loads the lobby scene and waits until the list shows `names` (in any order).
    bool OpenLobby(const std::vector<std::string>& names);
    // The labels of the entries on screen, in order: "name online /max".
    std::vector<std::string> Entries() const;
    engine::GameObject* Entry(const std::string& name) const;
    bool Pump(const std::function<bool()>& done, double seconds = 20);

    engine::World world{engine::World::Role::Client,
                        {.name = "lobby", .logEcho = false, .logCapture = true}};
    std::unique_ptr<backend::BackendClient> backend;
    std::string uid;
    game::LoadingSceneManager* loading = nullptr;
    game::MyNetworkManager* manager = nullptr;
    game::ServerListUpdater* list = nullptr;
};

// A complete server record.
nlohmann::json ServerRecord(const std::string& online, const std::string& maxOnline,
                            const std::string& port = "7777", bool maintenance = false);

}  // namespace netmanager_test
