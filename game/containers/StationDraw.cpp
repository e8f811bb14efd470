#include "game/containers/StationDraw.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"

namespace game {

namespace {
struct Injected {
    std::function<float()> draws;
};
}  // namespace

float StationDraw::Draw(engine::World& world) {
    if (const auto& draws = world.Statics<Injected>().draws) return draws();
    // The upper end is the next float above 1, so that 1 itself can come; the clamp keeps a
    // rounded-up draw from passing it.
    return std::min(1.0f, world.GetRandom().Range(0.0f, std::nextafter(1.0f, 2.0f)));
}

void StationDraw::Inject(engine::World& world, std::function<float()> draws) {
    world.Statics<Injected>().draws = std::move(draws);
}

}  // namespace game
