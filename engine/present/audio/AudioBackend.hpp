#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/present/audio/AudioClip.hpp"

namespace engine {

// Where sounds go: a sound device, or a recorder when there is none.
class AudioBackend {
public:
    using SourceId = std::uint32_t;

    virtual ~AudioBackend() = default;
    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;
    // Volume 0..1; the sound fades to silence at `maxDistance` metres from the listener.
    virtual void PlayOneShot(const AudioClip& clip, const Vec3& position, float volume,
                             float maxDistance) = 0;
    virtual SourceId StartLoop(const AudioClip& clip, const Vec3& position, float volume,
                               float maxDistance) = 0;
    virtual void MoveLoop(SourceId id, const Vec3& position) = 0;
    virtual void StopLoop(SourceId id) = 0;
    // Once a frame: reclaims finished voices.
    virtual void Update() {}
};

}  // namespace engine
