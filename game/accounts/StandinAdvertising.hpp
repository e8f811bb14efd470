#pragma once

#include <string>

#include "engine/core/Lifetime.hpp"
#include "game/accounts/AdvertisingService.hpp"

namespace engine {
class World;
}

namespace game {

// The advertising service of the local advert network at `network` ("http://HOST:PORT"): each
// load asks the network for an impression of the unit for the signed-in account and completes
// after the unit's load delay on the world's clock; its adverts show on the advert panel.
class StandinAdvertising : public AdvertisingService, private engine::Lifetime {
public:
    // The longest load delay or advert the network may ask for.
    static constexpr double kMaxSeconds = 120;

    StandinAdvertising(engine::World& world, std::string network)
        : world(world), network(std::move(network)) {}

    void Initialize(std::function<void(bool status)> done) override;
    void Load(const std::string& unitId, Advert::Kind kind, Loaded done) override;

private:
    engine::World& world;
    std::string network;
};

}  // namespace game
