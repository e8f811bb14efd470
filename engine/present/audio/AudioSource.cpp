/*
 * Looks up the clip by name when Play runs and sends the sound to the world's audio back end. Only
 * a loop leaves an id in loopId, and that id drives the rest: LateUpdate moves the loop to the
 * object's position, and Stop or disabling ends it. A one-shot leaves no id, so it can't be moved
 * or stopped.
 */
#include "engine/present/audio/AudioSource.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void AudioSource::Configure(const FieldReader& fields) {
    fields.Read("clip", clip);
    fields.Read("volume", volume);
    fields.Read("maxDistance", maxDistance);
    fields.Read("loop", loop);
    fields.Read("playOnEnable", playOnEnable);
}

void AudioSource::Play() {
    AudioSystem& audio = Presentation::Of(GetWorld()).GetAudio();
    const AudioClip* found = audio.ClipForPlaying(clip);
    if (!found) return;
    if (!loop) {
        audio.Backend().PlayOneShot(*found, GetTransform().Position(), volume, maxDistance);
        return;
    }
    // Ends a running loop first; otherwise its id would be overwritten and nothing could stop it.
    Stop();
    loopId = audio.Backend().StartLoop(*found, GetTransform().Position(), volume, maxDistance);
}

void AudioSource::Stop() {
    if (!loopId) return;
    Presentation::Of(GetWorld()).GetAudio().Backend().StopLoop(*loopId);
    loopId.reset();
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    if (loopId)
        Presentation::Of(GetWorld())
            .GetAudio()
            .Backend()
            .MoveLoop(*loopId, GetTransform().Position());
}

}  // namespace engine
