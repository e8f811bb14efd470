#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "game/accounts/InterstitialAdvert.hpp"

namespace engine {
class World;
}

namespace game {

// The interstitial advert component of the loading panel. The advert itself belongs to the
// world (one per run): the null advert until a service is installed.
class InterAd : public engine::Component {
public:
    // Shows the loaded advert when it can be shown; otherwise logs "Interstitial ad not ready!".
    void ShowInterstitialAd();

    static void SetAdvert(engine::World& world, std::unique_ptr<InterstitialAdvert> advert);
    static InterstitialAdvert& Advert(engine::World& world);
};

}  // namespace game
