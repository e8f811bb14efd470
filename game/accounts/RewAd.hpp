#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/accounts/AdvertLoader.hpp"

namespace game {

class DatabaseManager;

// The rewarded advert behind the lobby's button: loaded each time the component is enabled,
// shown once, and a watched one asks the backend for its reward with the service's
// confirmation.
//   {"type": "RewAd", "RewardedUnitId": UNIT, "button": PATH} (a child path; the
//    `DatabaseManager` is the run's)
class RewAd : public engine::Component {
public:
    std::string RewardedUnitId;
    std::shared_ptr<Advert> rewardedAd;
    engine::Ref<DatabaseManager> databaseManager;

    void Configure(const engine::FieldReader& fields) override;

    void LoadRewardedAd();
    void ShowRewardedAd();
    void RewardedAdEvents(Advert& ad);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    AdvertLoader loader{
        Advert::Kind::Rewarded,
        {.loadFailed = "Rewarded failed to load",
         .loadFailedIsError = false,
         .loaded = "Rewarded ad loaded !!",
         .loadedShowsResponse = false,
         .paid = "Rewarded ad paid ",
         .paidEnd = ".",
         .impression = "Rewarded ad recorded an impression.",
         .clicked = "Rewarded ad was clicked.",
         .opened = "Rewarded ad full screen content opened.",
         .closed = "Rewarded ad full screen content closed.",
         .failedToOpen = "Rewarded ad failed to open full screen content with error : "}};
    std::string buttonPath;
};

}  // namespace game
