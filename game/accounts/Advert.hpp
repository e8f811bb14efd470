#pragma once

#include <functional>
#include <string>

#include "game/accounts/AdvertEvents.hpp"

namespace game {

// One loaded advert of the advertising service. It can be shown once.
class Advert {
public:
    enum class Kind { Interstitial, Rewarded };
    // The service's reward confirmation, which the backend verifies before it grants anything.
    using RewardHandler = std::function<void(const std::string& confirmation)>;

    virtual ~Advert() = default;
    virtual bool CanShow() const = 0;
    // `earned` runs when a rewarded advert has been watched to its reward.
    virtual void Show(RewardHandler earned) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;

    AdvertEvents events;
};

}  // namespace game
