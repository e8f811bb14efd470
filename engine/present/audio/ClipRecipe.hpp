#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/present/audio/AudioClip.hpp"

namespace engine {

// How a generated sound is made: a tone (optionally sliding in pitch), a noise burst, or both
// mixed, with a quick attack and an exponential decay.
//   {"name": "hit", "tone": 180, "toneEnd": 90, "noise": 0.6, "seconds": 0.15, "decay": 18}
struct ClipRecipe {
    std::string name;
    float tone = 0;     // start frequency in Hz; 0 for none
    float toneEnd = 0;  // end frequency; 0 keeps the start frequency
    float noise = 0;    // share of noise 0..1
    float seconds = 0.2f;
    float decay = 8;  // per second
    float volume = 0.8f;
    std::uint64_t seed = 1;

    static ClipRecipe FromJson(const nlohmann::json& json);  // throws std::invalid_argument
    AudioClip Synthesise(int sampleRate = 22050) const;
};

}  // namespace engine
