#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "game/accounts/AdvertLoader.hpp"

namespace game {

// The interstitial advert of the loading panel, which lives for the whole run: loaded once when
// it starts and shown after a join when it has loaded; nothing loads another one.
//   {"type": "InterAd", "interId": UNIT}
class InterAd : public engine::Component {
public:
    std::string interId;
    std::shared_ptr<Advert> interstitialAd;

    void Configure(const engine::FieldReader& fields) override;

    void LoadInterstitialAd();
    // Shows the loaded advert when it can be shown; otherwise logs "Interstitial ad not ready!".
    void ShowInterstitialAd();
    void SubscribeToInterstitialEvents(Advert& ad);

protected:
    void Start() override;

private:
    AdvertLoader loader{Advert::Kind::Interstitial,
                        {.loadFailed = "Interstitial ad failed to load: ",
                         .loadFailedIsError = true,
                         .loaded = "Interstitial ad loaded successfully: ",
                         .loadedShowsResponse = true,
                         .paid = "Interstitial ad paid: ",
                         .impression = "Interstitial ad recorded an impression.",
                         .clicked = "Interstitial ad was clicked.",
                         .opened = "Interstitial ad opened full screen content.",
                         .closed = "Interstitial ad closed full screen content.",
                         .failedToOpen = "Interstitial ad failed to open full screen content: "}};
};

}  // namespace game
