/*
 * Disconnects the world's network client on request and logs the outcome; without a connection it
 * logs that and leaves the client untouched.
 */
#include "game/ui/Disconecter.hpp"

#include "engine/core/World.hpp"
#include "engine/net/NetworkClient.hpp"

namespace game {

void Disconecter::DisconnectFromServer() {
    engine::NetworkClient& client = engine::NetworkClient::Of(GetWorld());
    if (!client.IsConnected()) {
        GetWorld().GetLog().Info("Клиент не подключен к серверу.");
        return;
    }
    client.Disconnect();
    GetWorld().GetLog().Info("Клиент успешно отключился от сервера.");
}

}  // namespace game
