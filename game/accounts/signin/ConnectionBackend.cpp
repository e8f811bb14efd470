/*
 * Takes the world's client once, on waking; a client handed over later does not reach these
 * handles.
 */
#include "game/accounts/signin/ConnectionBackend.hpp"

#include "game/accounts/BackendAccess.hpp"

namespace game {

void ConnectionBackend::Awake() {
    Values& values = Of(GetWorld());
    values.reference = BackendAccess::Get(GetWorld());
    values.AuthorizationPlayer = values.reference;
}

}  // namespace game
