#pragma once

#include "game/accounts/InterstitialAdvert.hpp"

namespace game {

// No advertising service: nothing is ever loaded, so nothing is ever shown.
class NullInterstitialAdvert : public InterstitialAdvert {
public:
    bool CanShow() const override { return false; }
    void Show() override {}
};

}  // namespace game
