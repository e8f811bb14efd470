/*
 * Sets the image's fill each frame from the bar that vital selects, and leaves it unchanged while
 * the indicators or the image are absent.
 */
#include "game/player/IndicatorBar.hpp"

#include "engine/present/ui/Image.hpp"
#include "game/player/Indicators.hpp"

namespace game {

void IndicatorBar::Update() {
    const Indicators* vitals = indicators.Get();
    engine::Image* image = fill.Get();
    if (!vitals || !image) return;
    image->fillAmount = vital == Vital::Health ? vitals->healthBar
                        : vital == Vital::Food ? vitals->foodBar
                                               : vitals->waterBar;
}

}  // namespace game
