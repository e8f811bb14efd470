/*
 * Builds a client world that can show the lobby without a game server. The constructor installs a
 * shared catalogue, signs a new account up to the shared backend, writes its role, then creates
 * the loading panel and the network manager. Opening the lobby goes through the loading panel and
 * pumps the world until the server list has the wanted entries. The entry readers work on the list
 * object found during that wait, so they report nothing before it.
 */
#include "tests/netmanager/LobbyClient.hpp"

#include <fstream>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/app/GameComponents.hpp"
#include "tests/netmanager/SharedBackend.hpp"

namespace netmanager_test {

std::shared_ptr<const engine::AssetCatalogue> LobbyCatalogue() {
    // Built on the first call and then shared, so the template files are read and parsed once per
    // test process.
    static std::shared_ptr<const engine::AssetCatalogue> shared = [] {
        auto types = game::GameComponentTypes(game::ComponentSet::Client);
        auto catalogue = std::make_shared<engine::AssetCatalogue>(std::move(types));
        for (const char* name : {"lobby/lobby.json", "ui/LoadingPanel.json"}) {
            std::ifstream file(std::string(FH_SOURCE_DIR) + "/data/templates/" + name);
            catalogue->AddTemplates(nlohmann::json::parse(file), name);
        }
        // The scenes are written inline and name templates that must come from the files loaded
        // above.
        catalogue->AddScene(nlohmann::json::parse(R"({"name": "LobbyScene",
            "objects": [{"template": "Lobby_ServerList"}]})"),
                            "test lobby");
        catalogue->AddScene(nlohmann::json::parse(R"({"name": "Map1", "objects": []})"),
                            "test world");
        catalogue->AddScene(nlohmann::json::parse(R"({"name": "MainMenu",
            "objects": [{"template": "Menu_MainMenu"}]})"),
                            "test menu");
        return catalogue;
    }();
    return shared;
}

// The counts and the port are stored as strings; the maintenance flag alone is a boolean.
nlohmann::json ServerRecord(const std::string& online, const std::string& maxOnline,
                            const std::string& port, bool maintenance) {
    return {{"serverIP", "127.0.0.1"},
            {"serverPort", port},
            {"maxOnline", maxOnline},
            {"serverOnline", online},
            {"maintenance", maintenance}};
}

LobbyClient::LobbyClient(const std::string& role) {
    // The catalogue must be set before the loading panel is instantiated from its template below.
    engine::Assets::Of(world).SetCatalogue(LobbyCatalogue());
    backend = MakeClient(world, SharedBackend().Port());
    game::BackendAccess::Use(world, backend.get());
    uid = SignUp(world, *backend, FreshEmail("lobby"));
    // A constructor cannot report failure through a return value: a failed sign-up leaves the uid
    // empty and skips the role, so a test can check the uid.
    if (!uid.empty()) Write(world, *backend, "users/" + uid + "/role", role);
    loading = engine::Assets::Of(world)
                  .Instantiate("LoadingSceneManager")
                  ->GetComponent<game::LoadingSceneManager>();
    manager = &world.CreateObject("NetworkManager").AddComponent<game::MyNetworkManager>();
    // Nobody listens on this wire: the connection itself is the cluster tests' concern.
    auto network = std::make_shared<engine::MemoryNetwork>();
    // The lambda holds its own share of the network, which keeps it alive after the constructor
    // returns.
    manager->makeClientTransport = [network] {
        return std::make_unique<engine::MemoryClientTransport>(network);
    };
}

LobbyClient::~LobbyClient() {
    // The backend client is declared after the world and so destroyed before it; the world's raw
    // pointer to it is cleared first.
    game::BackendAccess::Use(world, nullptr);
}

bool LobbyClient::Pump(const std::function<bool()>& done, double seconds) {
    return PumpUntil(world, done, seconds);
}

bool LobbyClient::OpenLobby(const std::vector<std::string>& names) {
    loading->LoadSceneLocal(game::SceneName::LobbyScene);
    return Pump([&] {
        // The list is looked up again on each pass, because it appears only once the scene has
        // loaded. Entries beyond the wanted names do not fail the wait; a timeout returns false.
        list = world.FindObjectOfType<game::ServerListUpdater>();
        if (!list) return false;
        for (const auto& name : names)
            if (!Entry(name)) return false;
        return true;
    });
}

std::vector<std::string> LobbyClient::Entries() const {
    std::vector<std::string> entries;
    engine::GameObject* parent = list ? list->serverListParent.Get() : nullptr;
    if (!parent) return entries;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        engine::GameObject* entry = parent->Child(i);
        // An entry being destroyed can still be among the children, so it is skipped to avoid
        // listing a row that is on its way out.
        if (entry->IsDestroying()) continue;
        std::string line;
        // The first three children of an entry must carry text. Labels "A", "3" and "/10" are
        // joined as "A 3 /10".
        for (std::size_t k = 0; k < 3; ++k) {
            auto* label = entry->Child(k)->GetComponent<engine::Text>();
            line += (k ? " " : "") + label->text;
        }
        entries.push_back(line);
    }
    return entries;
}

// Matches the first child's text exactly and returns the first live entry, or null if there is no
// list or no match.
engine::GameObject* LobbyClient::Entry(const std::string& name) const {
    engine::GameObject* parent = list ? list->serverListParent.Get() : nullptr;
    if (!parent) return nullptr;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        engine::GameObject* entry = parent->Child(i);
        if (!entry->IsDestroying() && entry->Child(0)->GetComponent<engine::Text>()->text == name)
            return entry;
    }
    return nullptr;
}

}  // namespace netmanager_test
