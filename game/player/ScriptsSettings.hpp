#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The character's switchboard. On the server it strips what the server must not have; on the
// owner's phone the end of loading switches the gameplay components on, so that those that ask
// the server for their state (the inventory, the vitals) ask only then. The components it
// switches are the character's own, authored off.
class ScriptsSettings : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    // Owner's phone, at the end of loading (also after a respawn).
    void EnableBasicScripts();

    // The character's own interface canvas; its controller destroys it with the owner's copy.
    engine::Ref<engine::GameObject> canvas;

protected:
    void Awake() override;
    void Start() override;

private:
    template <class T>
    void SwitchOn();

    std::string canvasPath;
};

}  // namespace game
