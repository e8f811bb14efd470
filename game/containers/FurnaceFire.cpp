/*
 * Handles the fire and the sound independently, so a furnace lacking one still switches the other;
 * a repeated "on" does not restart a playing sound.
 */
#include "game/containers/FurnaceFire.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/audio/AudioSource.hpp"

namespace game {

void SetFurnaceFire(engine::GameObject& furnace, bool isOn) {
    if (engine::GameObject* fire = furnace.Child(1)) fire->SetActive(isOn);
    if (auto* sound = furnace.GetComponent<engine::AudioSource>()) {
        if (isOn && !sound->IsPlaying())
            sound->Play();
        else if (!isOn)
            sound->Stop();
    }
}

}  // namespace game
