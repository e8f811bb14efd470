/*
 * Turns each frame's duration into a whole-number rate, keeps the latest rates in a ring buffer
 * and writes their mean to a label on every update. Awake finds the label, on this object itself
 * when no path is given; Update goes on computing FPS even without one.
 */
#include "game/ui/FPSDisplay.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

namespace {
// Keeps the rate within a 32-bit integer, which a tiny frame time would otherwise exceed in the
// cast.
constexpr double MaxRate = 1e6;
}  // namespace

// Built on the first call and shared by all instances. The index is the number shown: 7 gives "07"
// and 120 gives "120".
const std::array<std::string, FPSDisplay::MaxShown + 1>& FPSDisplay::Numbers() {
    static const auto numbers = [] {
        std::array<std::string, MaxShown + 1> texts;
        for (int i = 0; i <= MaxShown; ++i)
            texts[std::size_t(i)] = (i < 10 ? "0" : "") + std::to_string(i);
        return texts;
    }();
    return numbers;
}

void FPSDisplay::Configure(const engine::FieldReader& fields) {
    fields.Read("label", labelPath);
    fields.Read("frameRange", _frameRange);
}

void FPSDisplay::Awake() {
    if (labelPath.empty()) {
        _label = GetGameObject().GetComponent<engine::Text>();
    } else if (engine::GameObject* label = GetGameObject().FindChild(labelPath)) {
        _label = label->GetComponent<engine::Text>();
    }
}

void FPSDisplay::Update() {
    const int range = std::max(_frameRange, 0);
    // A changed range restarts the average. The index goes back to 0 because the old one could lie
    // past the end of a shorter buffer.
    if (_fpsBuffer.size() != std::size_t(range)) {
        _fpsBuffer.assign(std::size_t(range), 0);
        _fpsBufferIndex = 0;
    }
    if (range > 0) {
        // A zero frame time would make the rate infinite, which no integer holds.
        const double dt = GetWorld().GetClock().DeltaTime();
        const double rate = dt > 0 ? std::min(1.0 / dt, MaxRate) : MaxRate;
        _fpsBuffer[std::size_t(_fpsBufferIndex)] = static_cast<std::int32_t>(rate);
        _fpsBufferIndex = (_fpsBufferIndex + 1) % range;
        // Divides by the full range even while the buffer still holds its initial zeros, so the
        // mean climbs at first: with a range of 200 and a steady 60, it is 3000 / 200 = 15 after
        // 50 frames. The sum is 64-bit because a long range of high rates could overflow 32 bits.
        FPS = static_cast<std::int32_t>(
            std::accumulate(_fpsBuffer.begin(), _fpsBuffer.end(), std::int64_t{0}) / range);
    } else {
        FPS = 0;
    }
    // The clamp keeps the index inside the table; a mean of 350 shows as 200 while FPS keeps 350.
    if (_label) _label->text = "Avg " + Numbers()[std::size_t(std::clamp(FPS, 0, MaxShown))];
}

}  // namespace game
