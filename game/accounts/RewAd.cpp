/*
 * Loads a rewarded advert each time the component is enabled and shows it when the configured
 * child button is clicked. Configure has to run before Awake and OnEnable, which use the button
 * path and unit id it reads. The confirmation from a watched advert goes on to the database
 * manager.
 */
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
    loader.Load(*this, RewardedUnitId, rewardedAd);
}

void RewAd::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->CanShow())
        return GetWorld().GetLog().Info("Rewarded ad not ready");
    // The confirmation can arrive after this component is gone, so the callback holds a Ref and
    // tests it first.
    rewardedAd->Show([me = engine::Ref<RewAd>(this)](const std::string& confirmation) {
        if (!me) return;
        me->GetWorld().GetLog().Info("Give reward to player !!");
        // Looked up on the first reward and then kept; a null Ref leads to a new lookup.
        if (!me->databaseManager) me->databaseManager = DatabaseManager::Instance(me->GetWorld());
        if (me->databaseManager) me->databaseManager->test1(confirmation);
    });
}

void RewAd::RewardedAdEvents(Advert& ad) {
    loader.LogEvents(*this, ad);
}

}  // namespace game
