/*
 * Turns a JSON description into 16-bit samples. FromJson fills a recipe, keeping the defaults for
 * absent keys, and checks the name and length; Synthesise then mixes sine and seeded noise sample
 * by sample under one envelope.
 */
#include "engine/present/audio/ClipRecipe.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace engine {

ClipRecipe ClipRecipe::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("a clip is an object");
    ClipRecipe recipe;
    try {
        recipe.name = json.at("name").get<std::string>();
        recipe.tone = json.value("tone", recipe.tone);
        recipe.toneEnd = json.value("toneEnd", recipe.toneEnd);
        recipe.noise = json.value("noise", recipe.noise);
        recipe.seconds = json.value("seconds", recipe.seconds);
        recipe.decay = json.value("decay", recipe.decay);
        recipe.volume = json.value("volume", recipe.volume);
        recipe.seed = json.value("seed", recipe.seed);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument(std::string("clip: ") + e.what());
    }
    if (recipe.name.empty()) throw std::invalid_argument("clip without a name");
    // The upper limit bounds the sample buffer; the negated test also rejects NaN.
    if (!(recipe.seconds > 0 && recipe.seconds <= 10))
        throw std::invalid_argument("clip '" + recipe.name + "': seconds must be in (0, 10]");
    return recipe;
}

AudioClip ClipRecipe::Synthesise(int sampleRate) const {
    AudioClip clip{name, sampleRate, {}};
    const int count = int(seconds * float(sampleRate));
    clip.samples.resize(std::size_t(count));
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<float> white(-1, 1);
    float phase = 0;
    const float attack = 0.005f;
    for (int i = 0; i < count; ++i) {
        float t = float(i) / float(sampleRate);
        float progress = float(i) / float(std::max(1, count - 1));
        // The pitch slides linearly: 180 to 90 Hz passes 135 Hz halfway. With tone 0 the sine is
        // left out below, whatever toneEnd says.
        float frequency = tone + ((toneEnd > 0 ? toneEnd : tone) - tone) * progress;
        // Phase is accumulated rather than computed from t, so the wave stays continuous while the
        // frequency changes.
        phase += 6.2831853f * frequency / float(sampleRate);
        float value = (1 - noise) * (tone > 0 ? std::sin(phase) : 0) + noise * white(random);
        // Volume rises from 0 over the first 5 ms, about 110 samples at 22050 Hz, which avoids a
        // click at the start. With decay 8 the exponential is down to about 0.2 after 0.2 s.
        float envelope = std::min(1.0f, t / attack) * std::exp(-decay * t);
        float sample = std::clamp(value * envelope * volume, -1.0f, 1.0f);
        clip.samples[std::size_t(i)] = std::int16_t(sample * 32767);
    }
    return clip;
}

}  // namespace engine
