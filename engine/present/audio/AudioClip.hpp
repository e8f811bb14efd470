#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A short mono sound: 16-bit samples at `sampleRate`.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    float Seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
};

}  // namespace engine
