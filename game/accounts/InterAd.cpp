#include "game/accounts/InterAd.hpp"

#include "engine/core/World.hpp"
#include "game/accounts/NullInterstitialAdvert.hpp"

namespace game {

namespace {

struct AdvertSlot {
    std::unique_ptr<InterstitialAdvert> advert = std::make_unique<NullInterstitialAdvert>();
};

}  // namespace

void InterAd::SetAdvert(engine::World& world, std::unique_ptr<InterstitialAdvert> advert) {
    world.Statics<AdvertSlot>().advert =
        advert ? std::move(advert) : std::make_unique<NullInterstitialAdvert>();
}

InterstitialAdvert& InterAd::Advert(engine::World& world) {
    return *world.Statics<AdvertSlot>().advert;
}

void InterAd::ShowInterstitialAd() {
    InterstitialAdvert& advert = Advert(GetWorld());
    if (advert.CanShow())
        advert.Show();
    else
        GetWorld().GetLog().Info("Interstitial ad not ready!");
}

}  // namespace game
