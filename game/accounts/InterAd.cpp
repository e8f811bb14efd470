#include "game/accounts/InterAd.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "game/accounts/AdvertisingService.hpp"

namespace game {

void InterAd::Configure(const engine::FieldReader& fields) {
    fields.Read("interId", interId);
}

void InterAd::Start() {
    engine::Ref<InterAd> me(this);
    AdvertisingService::Of(GetWorld()).Initialize([me](bool status) {
        if (!me) return;
        if (status)
            me->GetWorld().GetLog().Info("Ads Initialized!");
        else
            me->GetWorld().GetLog().Error("The advertising service failed to initialise");
    });
    LoadInterstitialAd();
}

void InterAd::LoadInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
    const std::uint64_t load = ++loads;
    AdvertisingService::Of(GetWorld())
        .Load(interId, Advert::Kind::Interstitial,
              [me = engine::Ref<InterAd>(this), load](std::shared_ptr<Advert> ad,
                                                      const std::string& error) {
                  if (!me || load != me->loads) {
                      if (ad) ad->Destroy();
                      return;
                  }
                  engine::Log& log = me->GetWorld().GetLog();
                  if (!ad || !error.empty())
                      return log.Error("Interstitial ad failed to load: " + error);
                  log.Info("Interstitial ad loaded successfully: " + ad->ResponseInfo());
                  me->interstitialAd = ad;
                  me->SubscribeToInterstitialEvents(*ad);
              });
}

void InterAd::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->CanShow())
        interstitialAd->Show(nullptr);
    else
        GetWorld().GetLog().Info("Interstitial ad not ready!");
}

void InterAd::SubscribeToInterstitialEvents(Advert& ad) {
    engine::Ref<InterAd> me(this);
    auto log = [me](const std::string& line, bool error = false) {
        if (!me) return;
        if (error)
            me->GetWorld().GetLog().Error(line);
        else
            me->GetWorld().GetLog().Info(line);
    };
    ad.events.paid = [log](std::int64_t value, const std::string& currency) {
        log("Interstitial ad paid: " + std::to_string(value) + " " + currency);
    };
    ad.events.impression = [log] { log("Interstitial ad recorded an impression."); };
    ad.events.clicked = [log] { log("Interstitial ad was clicked."); };
    ad.events.opened = [log] { log("Interstitial ad opened full screen content."); };
    ad.events.closed = [log] { log("Interstitial ad closed full screen content."); };
    ad.events.failedToOpen = [log](const std::string& error) {
        log("Interstitial ad failed to open full screen content: " + error, true);
    };
}

}  // namespace game
