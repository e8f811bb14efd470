#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

// Server: where a character stood over the last Window seconds, in a fixed ring, so that a shot
// the phone saw before the target stepped behind cover still counts.
class PoseHistory : public engine::Component {
public:
    static constexpr double Window = 0.25;
    static constexpr std::size_t Capacity = 16;
    // Samples closer together than this are not kept: the ring covers the window at any frame
    // rate.
    static constexpr double Spacing = Window / (Capacity - 1);

    void Record(double time, const engine::Vec3& position);
    // Calls `visit` with each kept position no older than Window at `now`, newest first, until it
    // returns true; whether one did.
    template <class Visit>
    bool AnyRecent(double now, Visit&& visit) const {
        for (std::size_t i = 0; i < count; ++i) {
            const Sample& sample = samples[(newest + Capacity - i) % Capacity];
            if (now - sample.time > Window) return false;
            if (visit(sample.position)) return true;
        }
        return false;
    }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Sample {
        double time = 0;
        engine::Vec3 position{0};
    };
    std::array<Sample, Capacity> samples{};
    std::size_t newest = 0;
    std::size_t count = 0;
    engine::World* world = nullptr;  // kept at hand: asked every frame
};

}  // namespace game
