/*
 * Records sounds instead of playing them. One-shots are appended to a list with the clock's time,
 * while loops live in a map under the id StartLoop returned, where MoveLoop updates them.
 */
#include "engine/present/audio/NullAudio.hpp"

#include <algorithm>

#include "engine/core/Clock.hpp"

namespace engine {

void NullAudio::PlayOneShot(const AudioClip& clip, const Vec3& position, float volume,
                            float maxDistance) {
    played.push_back({clip.name, position, volume, maxDistance, clock.Time()});
}

AudioBackend::SourceId NullAudio::StartLoop(const AudioClip& clip, const Vec3& position,
                                            float volume, float maxDistance) {
    SourceId id = nextId++;
    loops[id] = {clip.name, position, volume, maxDistance};
    return id;
}

void NullAudio::MoveLoop(SourceId id, const Vec3& position) {
    // An unknown or already stopped id is ignored; indexing with [] would create an empty loop
    // instead.
    if (auto found = loops.find(id); found != loops.end()) found->second.position = position;
}

std::size_t NullAudio::CountPlayed(const std::string& clip) const {
    return std::size_t(std::count_if(played.begin(), played.end(),
                                     [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace engine
