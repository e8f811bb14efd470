#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class Advert;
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
    // Counts the loads: only the answer to the latest one is kept.
    std::uint64_t loads = 0;
    std::string buttonPath;
};

}  // namespace game
