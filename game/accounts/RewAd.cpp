#include "game/accounts/RewAd.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/accounts/AdvertisingService.hpp"
#include "game/accounts/DatabaseManager.hpp"

namespace game {

void RewAd::Configure(const engine::FieldReader& fields) {
    fields.Read("RewardedUnitId", RewardedUnitId);
    fields.Read("button", buttonPath);
}

void RewAd::Awake() {
    if (auto* button = GetGameObject().FindChildComponent<engine::Button>(buttonPath))
        button->onClick.AddListener([me = engine::Ref<RewAd>(this)] {
            if (me) me->ShowRewardedAd();
        });
}

void RewAd::OnEnable() {
    LoadRewardedAd();
}

void RewAd::LoadRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    const std::uint64_t load = ++loads;
    AdvertisingService::Of(GetWorld())
        .Load(RewardedUnitId, Advert::Kind::Rewarded,
              [me = engine::Ref<RewAd>(this), load](std::shared_ptr<Advert> ad,
                                                    const std::string& error) {
                  if (!me || load != me->loads) {
                      if (ad) ad->Destroy();
                      return;
                  }
                  engine::Log& log = me->GetWorld().GetLog();
                  if (!ad || !error.empty()) return log.Info("Rewarded failed to load" + error);
                  log.Info("Rewarded ad loaded !!");
                  me->rewardedAd = ad;
                  me->RewardedAdEvents(*ad);
              });
}

void RewAd::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->CanShow())
        return GetWorld().GetLog().Info("Rewarded ad not ready");
    rewardedAd->Show([me = engine::Ref<RewAd>(this)](const std::string& confirmation) {
        if (!me) return;
        me->GetWorld().GetLog().Info("Give reward to player !!");
        if (!me->databaseManager) me->databaseManager = DatabaseManager::Instance(me->GetWorld());
        if (me->databaseManager) me->databaseManager->test1(confirmation);
    });
}

void RewAd::RewardedAdEvents(Advert& ad) {
    engine::Ref<RewAd> me(this);
    auto log = [me](const std::string& line, bool error = false) {
        if (!me) return;
        if (error)
            me->GetWorld().GetLog().Error(line);
        else
            me->GetWorld().GetLog().Info(line);
    };
    ad.events.paid = [log](std::int64_t value, const std::string& currency) {
        log("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
    };
    ad.events.impression = [log] { log("Rewarded ad recorded an impression."); };
    ad.events.clicked = [log] { log("Rewarded ad was clicked."); };
    ad.events.opened = [log] { log("Rewarded ad full screen content opened."); };
    ad.events.closed = [log] { log("Rewarded ad full screen content closed."); };
    ad.events.failedToOpen = [log](const std::string& error) {
        log("Rewarded ad failed to open full screen content with error : " + error, true);
    };
}

}  // namespace game
