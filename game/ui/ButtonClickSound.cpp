/*
 * Plays a click sound for touches that begin over the UI while a button is selected. Awake keeps
 * the object across scenes and claims the per-world instance; Update then goes through the touches
 * each frame and plays the configured clip at the main camera's position.
 */
#include "game/ui/ButtonClickSound.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/Transform.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/AudioSystem.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/UiEventSystem.hpp"

namespace game {

void ButtonClickSound::Configure(const engine::FieldReader& fields) {
    fields.Read("buttonClickSound", buttonClickSound);
    fields.Read("volume", volume);
}

void ButtonClickSound::Awake() {
    GetWorld().KeepAcrossScenes(GetGameObject());
    engine::LastWoken<ButtonClickSound>::Claim(*this);
}

void ButtonClickSound::Update() {
    engine::Presentation& presentation = engine::Presentation::Of(GetWorld());
    const engine::UiEventSystem& ui = presentation.GetUi();
    for (const engine::Touch& touch : presentation.GetInput().Touches()) {
        // Only the Began phase counts, so holding or dragging a finger makes no further clicks.
        if (touch.phase != engine::TouchPhase::Began || !ui.TouchStartedOverUi(touch.fingerId))
            continue;
        const engine::GameObject* selected = ui.CurrentSelected();
        // The selection may be empty or an object without a Button, and neither makes a sound.
        if (!selected || !selected->GetComponent<engine::Button>()) continue;
        // Without a camera (a screen of only canvases) the click sounds at the origin.
        const engine::Camera* camera = engine::Camera::Main(GetWorld());
        const engine::Vec3 at = camera ? camera->GetTransform().Position() : engine::Vec3(0);
        presentation.GetAudio().PlayClipAtPoint(buttonClickSound, at, volume);
    }
}

}  // namespace game
