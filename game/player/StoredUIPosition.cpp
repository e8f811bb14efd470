/*
 * Keeps a control's position as two float preferences, and treats it as absent unless both read
 * back finite.
 */
#include "game/player/StoredUIPosition.hpp"

#include <cmath>
#include <limits>

#include "engine/platform/Preferences.hpp"

namespace game {

namespace {
// As the default for a missing key, NaN fails the isfinite test, whereas 0 would pass for a real
// coordinate.
constexpr float kAbsent = std::numeric_limits<float>::quiet_NaN();
}

std::optional<engine::Vec2> StoredUIPosition::Load(engine::World& world, const std::string& name) {
    const engine::Preferences* preferences = engine::Preferences::Of(world);
    if (!preferences) return std::nullopt;
    const float x = preferences->GetFloat(name + "_PosX", kAbsent);
    const float y = preferences->GetFloat(name + "_PosY", kAbsent);
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return engine::Vec2(x, y);
}

void StoredUIPosition::Save(engine::World& world, const std::string& name, engine::Vec2 position) {
    engine::Preferences* preferences = engine::Preferences::Of(world);
    // Without preferences the position is silently dropped.
    if (!preferences) return;
    preferences->SetFloat(name + "_PosX", position.x);
    preferences->SetFloat(name + "_PosY", position.y);
}

}  // namespace game
