#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class Advert;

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
    // Counts the loads: only the answer to the latest one is kept.
    std::uint64_t loads = 0;
};

}  // namespace game
