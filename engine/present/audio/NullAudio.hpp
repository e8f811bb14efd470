/*
 * A silent back end whose calls leave a record that can be queried. One-shots pile up in call
 * order until ClearPlayed, whereas a loop is listed only between StartLoop and StopLoop, at its
 * latest position. The listener keeps its last position; its rotation is dropped.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/present/audio/AudioBackend.hpp"

namespace engine {

class Clock;

// Plays nothing; records every sound that would have played, for tests and headless bots.
class NullAudio : public AudioBackend {
public:
    struct Played {
        std::string clip;
        Vec3 position;
        float volume;
        float maxDistance;
        double time;
    };
    struct Loop {
        std::string clip;
        Vec3 position;
        float volume;
        float maxDistance;
    };

    explicit NullAudio(const Clock& clock) : clock(clock) {}

    void SetListener(const Vec3& position, const Quat&) override { listener = position; }
    void PlayOneShot(const AudioClip& clip, const Vec3& position, float volume,
                     float maxDistance) override;
    SourceId StartLoop(const AudioClip& clip, const Vec3& position, float volume,
                       float maxDistance) override;
    void MoveLoop(SourceId id, const Vec3& position) override;
    void StopLoop(SourceId id) override { loops.erase(id); }

    const std::vector<Played>& PlayedSounds() const { return played; }
    std::size_t CountPlayed(const std::string& clip) const;
    void ClearPlayed() { played.clear(); }
    const std::map<SourceId, Loop>& Loops() const { return loops; }
    Vec3 Listener() const { return listener; }

private:
    // Held by reference, so the clock must outlive this object; it stamps each one-shot.
    const Clock& clock;
    std::vector<Played> played;
    std::map<SourceId, Loop> loops;
    // Counts up and is not wound back by StopLoop, so a stale id doesn't match a newer loop.
    SourceId nextId = 1;
    Vec3 listener{0};
};

}  // namespace engine
