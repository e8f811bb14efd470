/*
 * Plays a gun's muzzle flash and shot sound from children found by their authored paths. Configure
 * stores the paths, and Resolve turns them into references, first on Awake and again before each
 * shot.
 */
#include "game/player/GunEffects.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "engine/present/render/ParticleSystem.hpp"

namespace game {

void GunEffects::Configure(const engine::FieldReader& fields) {
    fields.Read("bulletStartTransform", bulletStartPath);
    fields.Read("particleSystem", particlePath);
    fields.Read("audioSourceTemplate", audioPath);
    fields.Read("lockedCamRootForThis", camRootPath);
}

// Fills empty references only, so it can run repeatedly: one that was set by hand or found earlier
// is kept, and a child still absent is looked for again at the next shot.
void GunEffects::Resolve() {
    engine::GameObject& self = GetGameObject();
    if (!bulletStartTransform && !bulletStartPath.empty())
        bulletStartTransform = self.FindChild(bulletStartPath);
    if (!particleSystem)
        particleSystem = self.FindChildComponent<engine::ParticleSystem>(particlePath);
    if (!audioSourceTemplate)
        audioSourceTemplate = self.FindChildComponent<engine::AudioSource>(audioPath);
    if (!lockedCamRootForThis && !camRootPath.empty())
        lockedCamRootForThis = self.FindChild(camRootPath);
}

void GunEffects::Awake() {
    Resolve();
}

void GunEffects::PlayAudioAndEffects() {
    // The model's children may have come after it woke.
    Resolve();
    // Either part may be missing without stopping the other. The flash is played in any role, the
    // sound on a client only.
    if (engine::ParticleSystem* flash = particleSystem.Get()) flash->Play();
    // A one-shot copy of the sound at the gun, gone when it has played.
    if (const engine::AudioSource* sound = audioSourceTemplate.Get();
        sound && GetWorld().GetRole() == engine::World::Role::Client)
        engine::Presentation::Of(GetWorld())
            .GetAudio()
            .PlayClipAtPoint(sound->clip, GetTransform().Position(), sound->volume,
                             sound->maxDistance);
}

}  // namespace game
