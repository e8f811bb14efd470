#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/client/ListenerHandle.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/connection/ServerInfo.hpp"

namespace backend {
struct ListenerEvent;
}
namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class MyNetworkManager;

// The lobby's server list: reads the account's role once, listens to the backend's server
// records, draws one entry per server and joins the one tapped, after the maintenance and
// fullness checks.
class ServerListUpdater : public engine::Component {
public:
    // The network manager used to connect (the world's instance when unset).
    engine::Ref<MyNetworkManager> networkManager;
    engine::Ref<engine::GameObject> serverIsFullPanel;
    engine::Ref<engine::GameObject> serverIsOnMaintenance;
    engine::Ref<engine::GameObject> serverListParent;
    // Asset key of one entry: a button whose first three children carry labels.
    std::string serverButtonTemplate = "Lobby_ServerEntry";
    std::vector<ServerInfo> serverInfoList;
    engine::Ref<engine::Text> nickNameHolder;
    std::string _role;

    // Templates name the referenced objects by their paths below this object.
    void Configure(const engine::FieldReader& fields) override;

    void GetUserRole(const std::string& userId);
    void OnServerDataChanged(const backend::ListenerEvent& event);
    void UpdateServerButtons();
    void ConnectToServer(const std::string& InternalServerIP, const std::string& serverPortString,
                         const std::string& serverName, bool isOnMaintenance,
                         const std::string& maxOnlineString);
    void ExitGame();

    // Whether the list shows `info` to an account of `role`: the test server only to admins.
    static bool Lists(const ServerInfo& info, const std::string& role);
    // Decimal text of a whole number (as the server records write counts); none otherwise.
    static std::optional<long long> ParseInteger(const std::string& text);
    // Decimal text of an unsigned 16-bit port other than 0; none otherwise.
    static std::optional<std::uint16_t> ParsePort(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void JoinChecked(const std::string& ip, const std::string& portString,
                     const std::string& serverName, const std::string& maxOnlineString,
                     const std::string& onlineText);

    std::string fullPanelPath, maintenancePanelPath, listParentPath, nickNamePath;
    backend::ListenerHandle serversListener;
};

}  // namespace game
