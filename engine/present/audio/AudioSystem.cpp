/*
 * Stores clips by name and passes sounds to the back end. LoadClips turns each recipe in a JSON
 * file into samples and stores the result through AddClip. Playing by name goes through
 * ClipForPlaying, which wraps FindClip and adds the warning for a missing name.
 */
#include "engine/present/audio/AudioSystem.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/present/audio/ClipRecipe.hpp"
#include "engine/present/audio/NullAudio.hpp"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, Log& log)
    : backend(std::move(backend)), log(log) {}

AudioSystem::~AudioSystem() = default;

NullAudio* AudioSystem::Recorder() {
    return dynamic_cast<NullAudio*>(backend.get());
}

void AudioSystem::AddClip(AudioClip clip) {
    // The map key and the stored clip each keep their own name. A clip of the same name is
    // overwritten in place, so an earlier pointer from FindClip then sees the new samples.
    std::string name = clip.name;
    clips[std::move(name)] = std::move(clip);
}

const AudioClip* AudioSystem::FindClip(std::string_view name) const {
    auto found = clips.find(name);
    return found == clips.end() ? nullptr : &found->second;
}

void AudioSystem::LoadClips(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.contains("clips") || !document["clips"].is_array())
        throw std::runtime_error(file.string() + ": expected {\"clips\": [...]}");
    // Entries are added as they are read, so clips before a bad entry stay loaded when this
    // throws.
    for (const auto& entry : document["clips"]) {
        try {
            AddClip(ClipRecipe::FromJson(entry).Synthesise());
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    }
}

const AudioClip* AudioSystem::ClipForPlaying(std::string_view name) {
    const AudioClip* clip = FindClip(name);
    // emplace reports true only for a name not yet in the set, which limits the warning to one.
    // The lookup itself runs every time, so a clip added later does play.
    if (!clip && reportedMissing.emplace(name).second)
        log.Warning("unknown sound '" + std::string(name) + "'");
    return clip;
}

void AudioSystem::PlayClipAtPoint(std::string_view name, const Vec3& position, float volume,
                                  float maxDistance) {
    if (const AudioClip* clip = ClipForPlaying(name))
        backend->PlayOneShot(*clip, position, volume, maxDistance);
}

}  // namespace engine
