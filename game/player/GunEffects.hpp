#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

// A gun model's muzzle, muzzle flash and shot sound, and the aim camera's anchor. Authored
// fields name child paths: "bulletStartTransform", "particleSystem", "audioSourceTemplate",
// "lockedCamRootForThis".
class GunEffects : public engine::Component {
public:
    engine::Ref<engine::GameObject> bulletStartTransform;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::AudioSource> audioSourceTemplate;
    engine::Ref<engine::GameObject> lockedCamRootForThis;

    void Configure(const engine::FieldReader& fields) override;
    // The flash's burst and one shot sound at the gun.
    void PlayAudioAndEffects();

protected:
    void Awake() override;

private:
    // Finds the named children left unset.
    void Resolve();
    std::string bulletStartPath, particlePath, audioPath, camRootPath;
};

}  // namespace game
