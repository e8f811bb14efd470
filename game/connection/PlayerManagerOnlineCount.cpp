#include <string>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"

namespace game {

void PlayerManager::RegisterOnlineCountCalls() {
    RegisterTargetRpc("TargetUpdateOnlineCount", &PlayerManager::TargetUpdateOnlineCount);
}

void PlayerManager::SendOnlineCount(std::int32_t onlineCount) {
    SendTarget(&PlayerManager::TargetUpdateOnlineCount, onlineCount);
}

void PlayerManager::TargetUpdateOnlineCount(std::int32_t onlineCount) {
    engine::World& world = GetWorld();
    world.GetLog().Info(std::string(kOnlineCountLine) + std::to_string(onlineCount));
    backend::BackendClient* backend = BackendAccess::Get(world);
    LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
    if (!backend || !loading || loading->currentServerName.empty()) {
        world.GetLog().Error("Failed to update server online status: no joined server record");
        return;
    }
    // The result arrives on a worker thread of the backend client; it only leaves a log line,
    // which joins the world's log on its main loop (the log belongs to that thread).
    backend->Set(
        "servers/" + loading->currentServerName + "/serverOnline", std::to_string(onlineCount), {},
        [&world](const backend::BackendResult<backend::Done>& result) {
            std::string line =
                result.Ok() ? "Server online status updated successfully."
                            : "Failed to update server online status: " + result.error->message;
            bool failed = !result.Ok();
            world.Post([&world, line, failed] {
                if (failed)
                    world.GetLog().Error(line);
                else
                    world.GetLog().Info(line);
            });
        },
        backend::Delivery::Worker);
}

}  // namespace game
