/*
 * Holds references to two scene objects and switches both on or off together. Configure has to
 * store the paths before Awake looks the objects up; a path left empty leaves its reference unset,
 * and both switches skip an unset reference.
 */
#include "game/ui/FORTESTINLOBBY.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace game {

void FORTESTINLOBBY::Configure(const engine::FieldReader& fields) {
    fields.Read("lobbyCamera", cameraPath);
    fields.Read("lobbyCanvas", canvasPath);
}

void FORTESTINLOBBY::Awake() {
    engine::LastWoken<FORTESTINLOBBY>::Claim(*this);
    if (!cameraPath.empty()) lobbyCamera = GetWorld().FindObject(cameraPath);
    if (!canvasPath.empty()) lobbyCanvas = GetWorld().FindObject(canvasPath);
}

void FORTESTINLOBBY::DisableLobbyCanvasAndCamera() {
    if (lobbyCamera) lobbyCamera->SetActive(false);
    if (lobbyCanvas) lobbyCanvas->SetActive(false);
}

void FORTESTINLOBBY::EnableLobbyCanvasAndCamera() {
    if (lobbyCamera) lobbyCamera->SetActive(true);
    if (lobbyCanvas) lobbyCanvas->SetActive(true);
}

}  // namespace game
