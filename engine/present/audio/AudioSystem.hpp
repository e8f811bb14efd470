#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/present/audio/AudioBackend.hpp"
#include "engine/present/audio/AudioClip.hpp"

namespace engine {

class Log;
class NullAudio;

// A world's sounds: clips by name and the back end that plays them.
class AudioSystem {
public:
    AudioSystem(std::unique_ptr<AudioBackend> backend, Log& log);
    ~AudioSystem();

    void SetBackend(std::unique_ptr<AudioBackend> value) { backend = std::move(value); }
    AudioBackend& Backend() { return *backend; }
    // The recorder when the null back end runs, else null.
    NullAudio* Recorder();

    void AddClip(AudioClip clip);
    const AudioClip* FindClip(std::string_view name) const;
    // Reads generated clips from a JSON file {"clips": [recipe, ...]}; throws on a bad file.
    void LoadClips(const std::filesystem::path& file);

    // One sound at a point; an unknown clip is logged once and not played.
    void PlayClipAtPoint(std::string_view clip, const Vec3& position, float volume = 1,
                         float maxDistance = 500);
    const AudioClip* ClipForPlaying(std::string_view name);

private:
    std::unique_ptr<AudioBackend> backend;
    Log& log;
    std::map<std::string, AudioClip, std::less<>> clips;
    std::set<std::string, std::less<>> reportedMissing;
};

}  // namespace engine
