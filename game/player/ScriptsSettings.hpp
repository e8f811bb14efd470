#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What the end of loading switches on in the owner's own character.
class ScriptsSettings {
public:
    // The vitals (their first activation asks for the values and starts the play-time counter).
    static void EnableBasicScripts(engine::GameObject& body);
};

}  // namespace game
