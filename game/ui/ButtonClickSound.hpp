#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/LastWoken.hpp"

namespace game {

// The click of every button: a touch that begins over the UI while a button is selected plays
// `buttonClickSound` once at the main camera. Kept for the whole run.
//   {"type": "ButtonClickSound", "buttonClickSound": "ButtonClick", "volume": 0.2}
class ButtonClickSound : public engine::Component {
public:
    static ButtonClickSound* Instance(engine::World& world) {
        return engine::LastWoken<ButtonClickSound>::Instance(world);
    }

    void Configure(const engine::FieldReader& fields) override;

    std::string buttonClickSound = "ButtonClick";  // a clip of the world's sounds
    float volume = 0.2f;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
