#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// The lobby's camera and canvas, hidden and shown from the lobby scene's controls.
//   {"type": "FORTESTINLOBBY", "lobbyCamera": "Path", "lobbyCanvas": "Path"}  (object paths)
class FORTESTINLOBBY : public engine::Component {
public:
    static FORTESTINLOBBY* Instance(engine::World& world) {
        return engine::LastWoken<FORTESTINLOBBY>::Instance(world);
    }

    void Configure(const engine::FieldReader& fields) override;
    void DisableLobbyCanvasAndCamera();
    void EnableLobbyCanvasAndCamera();

    engine::Ref<engine::GameObject> lobbyCamera;
    engine::Ref<engine::GameObject> lobbyCanvas;

protected:
    void Awake() override;

private:
    std::string cameraPath, canvasPath;
};

}  // namespace game
