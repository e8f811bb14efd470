/*
 * Runs the cool-down of a gathered bush on the server: ResCD starts the timer and reports the bush
 * to the streaming, then CoolDown clears the flag and reports it back. A world without streaming
 * still runs the timer.
 */
#include "game/world/nodes/ResourceBush.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/RoleGuard.hpp"
#include "game/core/WorldObjectStreaming.hpp"

namespace game {

void ResourceBush::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("resourceName", resourceName);
    fields.Read("gethered", gethered);
    fields.Read("resource", resource);
    fields.Read("amount", amount);
}

void ResourceBush::ResCD() {
    if (!engine::RoleGuard::Server(GetWorld(), "void ResourceBush::ResCD()")) return;
    StartRoutine(CoolDown());
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->ResourceOnCD(GetGameObject());
}

// The flag is cleared before the streaming is told, so whatever reads it from then on sees a bush
// that can be gathered again.
engine::Routine ResourceBush::CoolDown() {
    co_await engine::WaitSeconds{CoolDownSeconds};
    gethered = false;
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->ResourceOffCD(GetGameObject());
}

}  // namespace game
