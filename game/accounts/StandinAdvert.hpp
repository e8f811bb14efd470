#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Lifetime.hpp"
#include "game/accounts/Advert.hpp"

namespace engine {
class World;
struct HttpResponse;
}  // namespace engine

namespace game {

// One impression of the local advert network, shown on the run's advert panel. The network
// starts the impression when it is shown and signs the reward confirmation of a rewarded one
// only once its watch time has passed on the network's own clock.
class StandinAdvert : public Advert,
                      public std::enable_shared_from_this<StandinAdvert>,
                      private engine::Lifetime {
public:
    struct Impression {
        std::string id;
        Kind kind = Kind::Interstitial;
        double seconds = 0;
        std::int64_t paidValue = 0;
        std::string paidCurrency;
    };

    StandinAdvert(engine::World& world, std::string network, Impression impression)
        : world(world), network(std::move(network)), impression(std::move(impression)) {}

    bool CanShow() const override { return !shown && !destroyed; }
    void Show(RewardHandler earned) override;
    void Destroy() override;
    std::string ResponseInfo() const override;

private:
    void Opened(const engine::HttpResponse& response, RewardHandler earned);
    void AskForReward(RewardHandler earned);
    // Posts `what` to the network; `done` runs on the main loop while this advert lives.
    void Send(const std::string& route, std::function<void(const engine::HttpResponse&)> done);

    engine::World& world;
    std::string network;
    Impression impression;
    bool shown = false;
    bool destroyed = false;
    bool onPanel = false;
};

}  // namespace game
