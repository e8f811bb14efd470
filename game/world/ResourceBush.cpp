/*
 * Runs a bush's cool-down on the server: ResCD starts the timed routine and tells the registered
 * players, and CoolDown later clears the flag and tells them again.
 */
#include "game/world/ResourceBush.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/RoleGuard.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/PlayerRegistry.hpp"

namespace game {

void ResourceBush::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("gethered", gethered);
}

void ResourceBush::ResCD() {
    if (!engine::RoleGuard::Server(GetWorld(), "void ResourceBush::ResCD()")) return;
    StartRoutine(CoolDown());
    for (PlayerManager* player : PlayerRegistry::GetPlayers(GetWorld()))
        player->ResourceOnCD(GetGameObject());
}

engine::Routine ResourceBush::CoolDown() {
    co_await engine::WaitSeconds{CoolDownSeconds};
    gethered = false;
    // The registry is read afresh after the wait, so this round reaches whoever is registered by
    // then.
    for (PlayerManager* player : PlayerRegistry::GetPlayers(GetWorld()))
        player->ResourceOffCD(GetGameObject());
}

}  // namespace game
