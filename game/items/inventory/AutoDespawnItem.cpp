/*
 * Gives a world item a limited life: on the server, a routine started with the component sleeps
 * for the authored number of minutes and then takes the object out through the world streaming.
 */
#include "game/items/inventory/AutoDespawnItem.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/core/WorldObjectStreaming.hpp"

namespace game {

void AutoDespawnItem::Configure(const engine::FieldReader& fields) {
    fields.Read("minutesToDespawn", minutesToDespawn);
}

void AutoDespawnItem::Start() {
    if (!engine::RoleGuard::Server(GetWorld(), "void AutoDespawnItem::Start()")) return;
    StartRoutine(Despawn());
}

engine::Routine AutoDespawnItem::Despawn() {
    co_await engine::WaitSeconds{minutesToDespawn * 60.0};
    engine::GameObject& object = GetGameObject();
    const auto* identity = object.GetComponent<engine::NetworkIdentity>();
    // The wait can last many minutes, so the object may already be going away or have no server
    // identity by now.
    if (!identity || !identity->IsServer() || object.IsDestroying()) co_return;
    WorldObjectStreaming::Remove(GetWorld(), object);
}

}  // namespace game
