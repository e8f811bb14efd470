/*
 * Loads one interstitial advert at start and shows it on request. Start asks for the advert
 * without waiting for the outcome of Initialize, and ShowInterstitialAd tests both the pointer and
 * CanShow, so a call while no advert is ready only logs.
 */
#include "game/accounts/InterAd.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "game/accounts/AdvertisingService.hpp"

namespace game {

void InterAd::Configure(const engine::FieldReader& fields) {
    fields.Read("interId", interId);
}

void InterAd::Start() {
    AdvertisingService& service = AdvertisingService::Of(GetWorld());
    // A phone without an advertising service shows none and has nothing to report.
    if (service.Configured())
        service.Initialize([me = engine::Ref<InterAd>(this)](bool status) {
            if (!me) return;
            if (status)
                me->GetWorld().GetLog().Info("Ads Initialized!");
            else
                me->GetWorld().GetLog().Error("The advertising service failed to initialise");
        });
    LoadInterstitialAd();
}

void InterAd::LoadInterstitialAd() {
    loader.Load(*this, interId, interstitialAd);
}

void InterAd::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->CanShow())
        interstitialAd->Show(nullptr);
    else
        GetWorld().GetLog().Info("Interstitial ad not ready!");
}

void InterAd::SubscribeToInterstitialEvents(Advert& ad) {
    loader.LogEvents(*this, ad);
}

}  // namespace game
