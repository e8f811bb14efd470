#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/present/audio/AudioBackend.hpp"

namespace engine {

// A sound owned by an object: a loop follows the object and stops with it; a plain source plays
// its clip once at the object's position.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    float maxDistance = 500;
    bool loop = false;
    bool playOnEnable = false;

    void Configure(const FieldReader& fields) override;

    void Play();
    void Stop();
    bool IsPlaying() const { return loopId.has_value(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::optional<AudioBackend::SourceId> loopId;
};

}  // namespace engine
