/*
 * Plays mono 16-bit clips at world positions through OpenAL. One-shots take a source from a pool
 * that is reused once a sound has ended, while a loop holds its own source until StopLoop. Both
 * pass through Configure and share sample buffers cached by clip address, so a clip must keep its
 * address and samples while the backend lives. CreateOpenAlAudio opens the device and context and
 * hands both over to the backend, which closes them.
 */
#include "engine/present/gl/OpenAlAudio.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// OpenAL is right-handed; the engine is left-handed (+z forward), so z flips on the way in.
void Put(ALuint source, const Vec3& p) {
    alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
}

class OpenAlAudio : public AudioBackend {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context) : device(device), context(context) {
        // This call acts on the current context, so the context has to be made current before
        // construction.
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    }

    ~OpenAlAudio() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (ALuint s : voices) alDeleteSources(1, &s);
        for (auto& [id, s] : loops) alDeleteSources(1, &s);
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
        // The context is released before it is destroyed, and the device can be closed only once
        // its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    void SetListener(const Vec3& position, const Quat& rotation) override {
        alListener3f(AL_POSITION, position.x, position.y, -position.z);
        Vec3 at = rotation * Vec3(0, 0, 1), up = rotation * Vec3(0, 1, 0);
        // OpenAL wants the forward vector and then the up vector in one array; with no rotation
        // this gives forward (0, 0, -1) and up (0, 1, 0).
        float orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void PlayOneShot(const AudioClip& clip, const Vec3& position, float volume,
                     float maxDistance) override {
        ALuint source = FreeVoice();
        // With every voice busy the new sound is dropped; those already playing are not cut off.
        if (!source) return;
        Configure(source, clip, position, volume, maxDistance, false);
        alSourcePlay(source);
    }

    SourceId StartLoop(const AudioClip& clip, const Vec3& position, float volume,
                       float maxDistance) override {
        ALuint source = 0;
        alGenSources(1, &source);
        // 0 means that no loop was started. Real ids begin at 1, and MoveLoop and StopLoop ignore
        // an id they do not know.
        if (alGetError() != AL_NO_ERROR) return 0;
        Configure(source, clip, position, volume, maxDistance, true);
        alSourcePlay(source);
        SourceId id = nextId++;
        loops[id] = source;
        return id;
    }

    void MoveLoop(SourceId id, const Vec3& position) override {
        if (auto found = loops.find(id); found != loops.end()) Put(found->second, position);
    }

    void StopLoop(SourceId id) override {
        auto found = loops.find(id);
        if (found == loops.end()) return;
        alSourceStop(found->second);
        alDeleteSources(1, &found->second);
        loops.erase(found);
    }

private:
    static constexpr std::size_t kVoices = 32;

    ALuint Buffer(const AudioClip& clip) {
        auto found = buffers.find(&clip);
        if (found != buffers.end()) return found->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes, not samples. Mono matters here, since OpenAL does not place stereo
        // buffers in space.
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     ALsizei(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
        buffers[&clip] = buffer;
        return buffer;
    }

    void Configure(ALuint source, const AudioClip& clip, const Vec3& position, float volume,
                   float maxDistance, bool loop) {
        // A buffer cannot be swapped on a playing source, and callers pass a new or idle one. A
        // reused voice still holds its last sound's settings, so everything is set again.
        alSourcei(source, AL_BUFFER, ALint(Buffer(clip)));
        alSourcef(source, AL_GAIN, volume);
        // Volume is full up to distance 1 and falls in a straight line to zero at maxDistance:
        // with 21, a sound 11 away plays at half.
        alSourcef(source, AL_REFERENCE_DISTANCE, 1);
        alSourcef(source, AL_MAX_DISTANCE, maxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        Put(source, position);
    }

    // A voice that is not playing, or a new one while there are fewer than kVoices.
    ALuint FreeVoice() {
        for (ALuint s : voices) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) return s;
        }
        if (voices.size() >= kVoices) return 0;
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        voices.push_back(source);
        return source;
    }

    ALCdevice* device;
    ALCcontext* context;
    // One-shot sources, at most kVoices; they stay here for reuse until the backend is destroyed.
    std::vector<ALuint> voices;
    std::map<SourceId, ALuint> loops;
    std::map<const AudioClip*, ALuint> buffers;
    SourceId nextId = 1;
};

// While it lives, the process's standard error goes nowhere: the sound library and the system
// sound layer under it print a screenful of their own errors when there is no sound device,
// and the caller says so in one line instead.
class QuietStandardError {
public:
    QuietStandardError() : saved(dup(STDERR_FILENO)) {
        int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirect only if the old descriptor was saved, as the destructor could not restore it
        // otherwise.
        if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        // Descriptor 2 now holds its own reference to /dev/null, so this one can be closed.
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlAudio(Log& log) {
    ALCdevice* device = nullptr;
    {
        // The inner block restores standard error as soon as the device call returns, before
        // anything is logged below.
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undone by hand, since no backend object owns the context and device yet.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        log.Warning("sound device opened but no context could be made");
        return nullptr;
    }
    return std::make_unique<OpenAlAudio>(device, context);
}

}  // namespace engine
