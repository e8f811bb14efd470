#pragma once

namespace game {

// The advertising service's interstitial advert, as the game sees it: one advert that may have
// been loaded and can be shown. The real service sits behind this; without one the null
// advert stands in.
class InterstitialAdvert {
public:
    virtual ~InterstitialAdvert() = default;
    // An advert is loaded and may be shown now.
    virtual bool CanShow() const = 0;
    virtual void Show() = 0;
};

}  // namespace game
