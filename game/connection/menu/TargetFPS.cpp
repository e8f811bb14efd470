/*
 * Hands the configured frame rate to the screen on waking, after zeroing the vertical sync count
 * so that sync doesn't set the pace.
 */
#include "game/connection/menu/TargetFPS.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/Presentation.hpp"

namespace game {

void TargetFPS::Configure(const engine::FieldReader& fields) {
    fields.Read("target", target);
}

void TargetFPS::Awake() {
    engine::Screen& screen = engine::Presentation::Of(GetWorld()).GetScreen();
    screen.SetVSyncCount(0);
    screen.SetTargetFrameRate(target);
}

}  // namespace game
